/*
 * Lists, as an X-macro, the library functions the program calls, and numbers them.
 * QUAVORN_FLUID_FUNCTIONS takes a macro X and expands to X(name) once per function, so the one
 * list can be expanded with different X wherever each function needs the same line of code; here
 * it yields the FluidSymbol enumerators. Every entry line ends with a backslash except the last,
 * which closes the macro, so a name added at the end needs a backslash put on the line before it.
 * The names stand in byte order: the delete_ names, then the fluid_ names, then the new_ names.
 */
#pragma once

// Every function of the synthesizer library the program calls. All are looked up once, when the
// library is opened, so a library that lacks one is refused at start-up and no call can fail
// to find its function later.
#define QUAVORN_FLUID_FUNCTIONS(X)                                                                                     \
  X(delete_fluid_audio_driver)                                                                                         \
  X(delete_fluid_event)                                                                                                \
  X(delete_fluid_player)                                                                                               \
  X(delete_fluid_sequencer)                                                                                            \
  X(delete_fluid_settings)                                                                                             \
  X(delete_fluid_sfloader)                                                                                             \
  X(delete_fluid_synth)                                                                                                \
  X(fluid_event_noteoff)                                                                                               \
  X(fluid_event_noteon)                                                                                                \
  X(fluid_event_set_dest)                                                                                              \
  X(fluid_event_set_source)                                                                                            \
  X(fluid_free)                                                                                                        \
  X(fluid_is_midifile)                                                                                                 \
  X(fluid_is_soundfont)                                                                                                \
  X(fluid_player_add)                                                                                                  \
  X(fluid_player_play)                                                                                                 \
  X(fluid_player_stop)                                                                                                 \
  X(fluid_preset_get_banknum)                                                                                          \
  X(fluid_preset_get_name)                                                                                             \
  X(fluid_preset_get_num)                                                                                              \
  X(fluid_sequencer_get_tick)                                                                                          \
  X(fluid_sequencer_register_fluidsynth)                                                                               \
  X(fluid_sequencer_remove_events)                                                                                     \
  X(fluid_sequencer_send_at)                                                                                           \
  X(fluid_sequencer_unregister_client)                                                                                 \
  X(fluid_set_log_function)                                                                                            \
  X(fluid_settings_dupstr)                                                                                             \
  X(fluid_settings_foreach_option)                                                                                     \
  X(fluid_settings_get_type)                                                                                           \
  X(fluid_settings_getint)                                                                                             \
  X(fluid_settings_getnum)                                                                                             \
  X(fluid_settings_setint)                                                                                             \
  X(fluid_settings_setnum)                                                                                             \
  X(fluid_settings_setstr)                                                                                             \
  X(fluid_sfloader_get_data)                                                                                           \
  X(fluid_sfloader_set_data)                                                                                           \
  X(fluid_sfont_get_id)                                                                                                \
  X(fluid_sfont_iteration_next)                                                                                        \
  X(fluid_sfont_iteration_start)                                                                                       \
  X(fluid_synth_add_sfloader)                                                                                          \
  X(fluid_synth_count_midi_channels)                                                                                   \
  X(fluid_synth_get_active_voice_count)                                                                                \
  X(fluid_synth_get_gain)                                                                                              \
  X(fluid_synth_get_program)                                                                                           \
  X(fluid_synth_get_sfont_by_id)                                                                                       \
  X(fluid_synth_noteoff)                                                                                               \
  X(fluid_synth_noteon)                                                                                                \
  X(fluid_synth_program_select)                                                                                        \
  X(fluid_synth_remove_sfont)                                                                                          \
  X(fluid_synth_set_gain)                                                                                              \
  X(fluid_synth_sfload)                                                                                                \
  X(fluid_synth_sfreload)                                                                                              \
  X(fluid_synth_sfunload)                                                                                              \
  X(fluid_synth_write_float)                                                                                           \
  X(fluid_version)                                                                                                     \
  X(new_fluid_audio_driver)                                                                                            \
  X(new_fluid_event)                                                                                                   \
  X(new_fluid_player)                                                                                                  \
  X(new_fluid_sequencer2)                                                                                              \
  X(new_fluid_settings)                                                                                                \
  X(new_fluid_sfloader)                                                                                                \
  X(new_fluid_synth)

// One number per function, named as the function: the place of its address in the table.
enum class FluidSymbol {
// Each X(name) becomes the enumerator name followed by a comma, so the enumerators take the list's
// order from 0: delete_fluid_audio_driver is 0, delete_fluid_event is 1, and so on up to
// new_fluid_synth at 61. Inserting a name renumbers every name after it, while code that names the
// enumerators needs no change. As a scoped enum, FluidSymbol::fluid_free and the rest do not clash
// with the library's functions of the same names.
#define QUAVORN_FLUID_ENUMERATOR(name) name,
  // The comma left by the last expansion lets Count follow directly, so Count equals the number of
  // listed functions, 62 here, and grows by itself when a name is added; the helper macro is
  // undefined straight after, leaving its name free.
  QUAVORN_FLUID_FUNCTIONS(QUAVORN_FLUID_ENUMERATOR)
#undef QUAVORN_FLUID_ENUMERATOR
      Count
};
