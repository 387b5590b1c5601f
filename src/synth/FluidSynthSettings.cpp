/*
 * Owns the library's settings object and makes synthesizers with audio outputs from it.
 * CreateSynth makes the synthesizer and runs the caller's hook on it. For device output it then
 * calls OpenAudioDriver, which tries the program's own PulseAudio output when the caller can take
 * it, and otherwise goes down DriverOrder until one library driver opens. Silent and SaidSilent
 * are set by the creating thread and, through ServerChanged, by the own output's loop thread;
 * SaidSilent makes each silence be told once until sound returns. SoundLost reaches the main
 * thread through MainThread, which the constructor moves there.
 */
#include "synth/FluidSynthSettings.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QtGlobal>

#include <cstdio>

namespace {

// Null when the library is absent; the destructor and CreateSynth then leave it alone.
fluid_settings_t* NewSettings(bool present)
{
  return present ? QUAVORN_FLUID(new_fluid_settings)() : nullptr;
}

}

// Synth and Audio are built from MySettings, which is declared before them and so is set first.
FluidSynthSettings::FluidSynthSettings(AudioOutput output)
    : MySettings(NewSettings(FluidsynthPresent()))
    , Synth(MySettings)
    , Audio(MySettings)
    , Output(output)
{
  // Settings may be made on a worker thread, which ends long before they do.
  if (QCoreApplication::instance())
    MainThread->moveToThread(QCoreApplication::instance()->thread());
}

FluidSynthSettings::~FluidSynthSettings()
{
  if (MySettings)
    QUAVORN_FLUID(delete_fluid_settings)(MySettings);
}

void FluidSynthSettings::CreateSynthWithDriver(fluid_synth_t*& synth, fluid_audio_driver_t*& driver,
                                               const std::function<void(fluid_synth_t*)>& beforeDriver)
{
  CreateSynth(synth, driver, nullptr, beforeDriver);
}

void FluidSynthSettings::CreateSynthWithDriver(fluid_synth_t*& synth, fluid_audio_driver_t*& driver,
                                               std::unique_ptr<PulseAudioOutput>& ownOutput,
                                               const std::function<void(fluid_synth_t*)>& beforeDriver)
{
  CreateSynth(synth, driver, &ownOutput, beforeDriver);
}

// The synthesizer comes first, then beforeDriver, then the output, so the hook finishes before any
// audio thread renders.
void FluidSynthSettings::CreateSynth(fluid_synth_t*& synth, fluid_audio_driver_t*& driver,
                                     std::unique_ptr<PulseAudioOutput>* ownOutput,
                                     const std::function<void(fluid_synth_t*)>& beforeDriver)
{
  // Without the library, synth and driver keep whatever the caller put in them.
  if (!FluidsynthPresent())
    return;
  synth = QUAVORN_FLUID(new_fluid_synth)(MySettings);
  if (beforeDriver)
    beforeDriver(synth);
  // Offline output leaves driver null and Silent as it was.
  driver = Output == AudioOutput::Device ? OpenAudioDriver(synth, ownOutput) : nullptr;
}

bool FluidSynthSettings::IsSettingAvailable(const char* name) const
{
  return FluidsynthPresent() && QUAVORN_FLUID(fluid_settings_get_type)(MySettings, name) >= 0;
}

QString FluidSynthSettings::SilenceMessage()
{
  return QStringLiteral("No audio output could be opened, so Quavorn plays no sound.");
}

QString FluidSynthSettings::ServerLostMessage()
{
  return QStringLiteral("The sound server stopped answering, so Quavorn plays no sound until it is back.");
}

fluid_audio_driver_t* FluidSynthSettings::OpenAudioDriver(fluid_synth_t* synth,
                                                          std::unique_ptr<PulseAudioOutput>* ownOutput)
{
  const QStringList order = DriverOrder();
  // Only a caller that can take ownOutput gets the own PulseAudio output, and it is tried before
  // any library driver.
  if (ownOutput && order.value(0) == QLatin1String("pulseaudio")) {
    *ownOutput = PulseAudioOutput::Open(synth, static_cast<int>(Synth.sample_rate()),
                                        [this](bool reached) { ServerChanged(reached); });
    if (*ownOutput) {
      Audio.SetDriverName(order.value(0));
      // Cleared, because a silent earlier creation may have set it.
      Silent = false;
      // A null driver with ownOutput filled tells the caller that sound goes through the own
      // output.
      return nullptr;
    }
  }
  // Trying JACK must not start a server.
  qputenv("JACK_NO_START_SERVER", "1");
  // Each driver that fails to open logs an error; the one message that matters is ours.
  const fluid_log_function_t errorLog = QUAVORN_FLUID(fluid_set_log_function)(FLUID_ERR, nullptr, nullptr);
  fluid_audio_driver_t* driver = nullptr;
  // Names are tried in DriverOrder's order, each written into audio.driver first; the first one
  // that opens ends the search, and driver stays null when none does.
  for (const QString& name : order) {
    Audio.SetDriverName(name);
    driver = QUAVORN_FLUID(new_fluid_audio_driver)(MySettings, synth);
    if (driver)
      break;
  }
  // The error log handler set aside above is put back once the search ends, whichever driver
  // opened.
  QUAVORN_FLUID(fluid_set_log_function)(FLUID_ERR, errorLog, nullptr);
  Silent = !driver;
  // Only the first silence is told; SaidSilent then stays set until ServerChanged hears that the
  // server is back.
  if (Silent && !SaidSilent.exchange(true))
    qWarning("%s", qPrintable(SilenceMessage()));
  return driver;
}

// Called from the own output on its loop thread, while other threads may read Silent.
void FluidSynthSettings::ServerChanged(bool reached)
{
  Silent = !reached;
  if (reached) {
    // The return is told only when the loss was told.
    if (SaidSilent.exchange(false))
      std::fputs("Quavorn: the sound server is back; the sound plays again.\n", stderr);
    return;
  }
  // A loss already told, with no return since, is not told again.
  if (SaidSilent.exchange(true))
    return;
  qWarning("%s", qPrintable(ServerLostMessage()));
  // The call is queued to MainThread, which lives on the main thread; if these settings are
  // destroyed first, that object goes with them and Qt drops the call.
  QMetaObject::invokeMethod(
      MainThread.get(),
      [this] {
        // Silent is read again on arrival, so nothing is said when the server came back in the
        // meantime.
        if (Silent && SoundLost)
          SoundLost();
      },
      Qt::QueuedConnection);
}

QStringList FluidSynthSettings::DriverOrder() const
{
  // PulseAudio first (it also serves PipeWire desktops), then ALSA, then whatever else the
  // library offers except the file writer and SDL2, which only reaches the servers above.
  QStringList order = {QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
  // The callback runs once for each option the library lists for audio.driver, with &order as its
  // data.
  QUAVORN_FLUID(fluid_settings_foreach_option)
  (MySettings, "audio.driver", &order, [](void* data, const char*, const char* option) {
    auto& names = *static_cast<QStringList*>(data);
    const QString name = QString::fromUtf8(option);
    // Names already in the list are skipped, so pulseaudio and alsa keep the first two places.
    if (name != QLatin1String("file") && name != QLatin1String("sdl2") && !names.contains(name))
      names.append(name);
  });
  return order;
}
