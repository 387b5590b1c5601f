#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Start-up as a user meets it: the built program, started under a private X server and
// PulseAudio (those of the program-run tests), from starting its process to its window mapped
// on the screen. Twice in a row: a first start with a fresh data folder (the default SoundFont
// is copied), then again right after that run has quit. Beside it, interleaved in the same run
// and so under the same load: Qt alone showing an empty window (the floor of the ratios),
// FluidSynth alone making the synthesizer and its driver with the default SoundFont (to
// "ready"), and a plain Qt front end doing both, the synthesizer first.
// Figures are medians in milliseconds; load_avg is the machine's one-minute load meanwhile.
namespace {

double NowMs()
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double LoadAverage()
{
  double load = 0.0;
  if (FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1)
      load = 0.0;
    std::fclose(file);
  }
  return load;
}

double Median(std::vector<double> values)
{
  if (values.empty())
    return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The private X server, watched for top-level windows being mapped.
class Screen {
public:
  Screen()
      : Connection(xcb_connect(nullptr, nullptr))
  {
    if (xcb_connection_has_error(Connection))
      throw std::runtime_error("no X server");
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &mask);
    Protocols = Atom("WM_PROTOCOLS");
    DeleteWindow = Atom("WM_DELETE_WINDOW");
  }
  ~Screen() { xcb_disconnect(Connection); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The next top-level window mapped (menus and tooltips aside); 0 after timeoutMs.
  xcb_window_t WaitForMap(double timeoutMs)
  {
    const double deadline = NowMs() + timeoutMs;
    while (true) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(Connection)) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY && !map->override_redirect;
        const xcb_window_t window = map->window;
        std::free(event);
        if (mapped)
          return window;
      }
      const double left = deadline - NowMs();
      if (left <= 0)
        return 0;
      pollfd descriptor{xcb_get_file_descriptor(Connection), POLLIN, 0};
      poll(&descriptor, 1, static_cast<int>(left) + 1);
    }
  }

  // As the window's close button does.
  void Close(xcb_window_t window)
  {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Protocols;
    message.data.data32[0] = DeleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(Connection);
  }

  // Drops what earlier runs left in the queue.
  void Drain()
  {
    while (xcb_generic_event_t* event = xcb_poll_for_event(Connection))
      std::free(event);
  }

private:
  xcb_atom_t Atom(const char* name)
  {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }

  xcb_connection_t* Connection;
  xcb_window_t Root = 0;
  xcb_atom_t Protocols = XCB_ATOM_NONE;
  xcb_atom_t DeleteWindow = XCB_ATOM_NONE;
};

// A started program with its stdin and stdout on pipes.
struct Child {
  pid_t Pid = -1;
  int Input = -1;
  int Output = -1;
};

Child Start(const std::vector<std::string>& command, const std::string& dataHome)
{
  int input[2], output[2];
  if (pipe(input) != 0 || pipe(output) != 0)
    throw std::runtime_error("no pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    for (const int descriptor : {input[0], input[1], output[0], output[1]})
      close(descriptor);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    std::vector<char*> arguments;
    for (const std::string& argument : command)
      arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  return {pid, input[1], output[0]};
}

// Closes its stdin and waits for it to end; it is killed when it takes longer than 20 s.
void Finish(Child& child)
{
  close(child.Input);
  const double deadline = NowMs() + 20000;
  int status = 0;
  while (waitpid(child.Pid, &status, WNOHANG) == 0) {
    if (NowMs() > deadline) {
      kill(child.Pid, SIGKILL);
      waitpid(child.Pid, &status, 0);
      break;
    }
    usleep(2000);
  }
  close(child.Output);
}

// Milliseconds from starting the program to its window mapped; then the window is closed and
// the program waited for. Negative when no window came.
double TimeToWindow(Screen& screen, const std::vector<std::string>& command, const std::string& dataHome)
{
  screen.Drain();
  const double start = NowMs();
  Child child = Start(command, dataHome);
  const xcb_window_t window = screen.WaitForMap(20000);
  const double shown = NowMs() - start;
  if (window)
    screen.Close(window);
  else
    kill(child.Pid, SIGTERM);
  Finish(child);
  return window ? shown : -1.0;
}

// Milliseconds from starting the FluidSynth floor to its "ready"; then it quits.
double TimeToReady(const std::vector<std::string>& command, const std::string& dataHome)
{
  const double start = NowMs();
  Child child = Start(command, dataHome);
  char line[32] = {};
  const ssize_t got = read(child.Output, line, sizeof line - 1);
  const double ready = NowMs() - start;
  Finish(child);
  return got > 0 && std::strncmp(line, "ready", 5) == 0 ? ready : -1.0;
}

// First start and the start right after it quit, one list each.
struct Starts {
  std::vector<double> First, AfterQuit;
};

void BM_StartUpToVisibleWindow(benchmark::State& state)
{
  Screen screen;
  const std::string soundFont = QUAVORN_DEFAULT_SOUNDFONT;
  const std::vector<std::string> quavorn = {QUAVORN_PROGRAM};
  const std::vector<std::string> window = {QUAVORN_FLOOR_WINDOW};
  const std::vector<std::string> synth = {QUAVORN_FLOOR_SYNTH, soundFont};
  const std::vector<std::string> frontEnd = {QUAVORN_FLOOR_FRONT_END, soundFont};
  Starts program, qtWindow, fluidSynth, qtFrontEnd;
  std::vector<double> loads;
  char folder[] = "/tmp/quavorn-startup-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    loads.push_back(LoadAverage());
    // A data folder the program has never seen, then the same again.
    const std::string dataHome = std::string(folder) + "/data" + std::to_string(run++);
    for (Starts* starts : {&qtWindow, &program, &qtFrontEnd}) {
      const std::vector<std::string>& command = starts == &program ? quavorn : starts == &qtWindow ? window : frontEnd;
      starts->First.push_back(TimeToWindow(screen, command, dataHome));
      starts->AfterQuit.push_back(TimeToWindow(screen, command, dataHome));
    }
    fluidSynth.First.push_back(TimeToReady(synth, dataHome));
    fluidSynth.AfterQuit.push_back(TimeToReady(synth, dataHome));
    state.SetIterationTime(program.First.back() / 1000.0);
  }
  for (const Starts* starts : {&program, &qtWindow, &fluidSynth, &qtFrontEnd}) {
    for (const std::vector<double>* times : {&starts->First, &starts->AfterQuit}) {
      if (std::any_of(times->begin(), times->end(), [](double ms) { return ms < 0; }))
        state.SkipWithError("a program showed no window or never got ready");
    }
  }
  const double floorFirst = Median(qtWindow.First), floorAfterQuit = Median(qtWindow.AfterQuit);
  state.counters["quavorn_first_ms"] = Median(program.First);
  state.counters["quavorn_after_quit_ms"] = Median(program.AfterQuit);
  state.counters["floor_qt_window_first_ms"] = floorFirst;
  state.counters["floor_qt_window_after_quit_ms"] = floorAfterQuit;
  state.counters["fluidsynth_ready_first_ms"] = Median(fluidSynth.First);
  state.counters["fluidsynth_ready_after_quit_ms"] = Median(fluidSynth.AfterQuit);
  state.counters["qt_front_end_first_ms"] = Median(qtFrontEnd.First);
  state.counters["qt_front_end_after_quit_ms"] = Median(qtFrontEnd.AfterQuit);
  state.counters["ratio_first"] = floorFirst > 0 ? Median(program.First) / floorFirst : 0.0;
  state.counters["ratio_after_quit"] = floorAfterQuit > 0 ? Median(program.AfterQuit) / floorAfterQuit : 0.0;
  state.counters["load_avg"] = Median(loads);
  const std::string removal = std::string("rm -rf '") + folder + "'";
  if (std::system(removal.c_str()) != 0)
    std::fprintf(stderr, "could not remove %s\n", folder);
}

BENCHMARK(BM_StartUpToVisibleWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

}

int main(int argc, char* argv[])
{
  // The first time round, it starts itself again inside a private X server and PulseAudio,
  // made as the program-run tests make them; they end with it.
  if (!std::getenv("QUAVORN_BENCH_SESSION")) {
    const std::string script = std::string("source '") + QUAVORN_SESSION_SUPPORT +
                               "' && require_tools Xvfb pulseaudio pactl && start_x_server && start_audio_server && "
                               "QUAVORN_BENCH_SESSION=1 \"$0\" \"$@\"";
    std::vector<char*> arguments = {const_cast<char*>("bash"), const_cast<char*>("-c"),
                                    const_cast<char*>(script.c_str())};
    // Itself by its full name: bash is the running program meanwhile.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
      return 1;
    arguments.push_back(self);
    for (int index = 1; index < argc; ++index)
      arguments.push_back(argv[index]);
    arguments.push_back(nullptr);
    execv("/bin/bash", arguments.data());
    std::perror("bash");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
