#include "SynthTestSupport.h"

#include "synth/FluidSynth.h"
#include "synth/FluidSynthInterface.h"
#include "synth/FluidSynthSettings.h"
#include "synth/PulseAudioOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <pulse/pulseaudio.h>

#include <dlfcn.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

QMutex MessagesLock;
QStringList Messages;

// The audio thread warns too.
void Collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
  QMutexLocker locked(&MessagesLock);
  Messages << message;
}

qsizetype CountMessages(const QString& message)
{
  QMutexLocker locked(&MessagesLock);
  return Messages.count(message);
}

}

// Where no audio output opens (as on build machines) the program runs on silently and says
// so once, though start-up makes two synthesizers; where one opens it says nothing.
TEST(AudioOutput, WithoutAnyDriverTheProgramRunsSilentlyAndSaysSoOnce)
{
  TemporaryDataHome dataHome;
  Messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  FluidSynthInterface midiOutput(AudioOutput::Device);
  qInstallMessageHandler(previous);

  EXPECT_EQ(Messages.count(FluidSynthSettings::SilenceMessage()), midiOutput.AudioIsSilent() ? 1 : 0);
  EXPECT_EQ(midiOutput.PlayNote(0, 7, 0, 15), 57) << "notes are still taken";
  midiOutput.StopNote(0, 57);
}

// Reaches into the output to bring about what a busy machine does now and then.
class PulseAudioOutputPeer {
public:
  explicit PulseAudioOutputPeer(PulseAudioOutput& output)
      : Output(output)
  {
  }

  // The server asks for sound while nobody answers; then the stream rests, as a write
  // callback that found a long silence corks it.
  void RestWithRequestUnanswered()
  {
    pa_threaded_mainloop_lock(Output.Loop);
    pa_stream_set_write_callback(Output.Stream, nullptr, nullptr);
    for (int tries = 0; tries < 500 && pa_stream_writable_size(Output.Stream) == 0; ++tries) {
      pa_threaded_mainloop_unlock(Output.Loop);
      std::this_thread::sleep_for(10ms);
      pa_threaded_mainloop_lock(Output.Loop);
    }
    // Time for the buffer to run dry.
    pa_threaded_mainloop_unlock(Output.Loop);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * PulseAudioOutput::TargetLatencyMs));
    pa_threaded_mainloop_lock(Output.Loop);
    Owed = pa_stream_writable_size(Output.Stream);
    Output.Await(pa_stream_cork(Output.Stream, 1, &PulseAudioOutput::OnDone, &Output));
    Output.Corked = true;
    pa_stream_set_write_callback(Output.Stream, &PulseAudioOutput::OnWrite, &Output);
    pa_threaded_mainloop_unlock(Output.Loop);
  }

  bool Resting() const { return Output.Corked; }

  std::uint64_t Writes() const
  {
    pa_threaded_mainloop_lock(Output.Loop);
    const std::uint64_t writes = Output.Writes;
    pa_threaded_mainloop_unlock(Output.Loop);
    return writes;
  }

  // A fresh stream on an idle null sink waits for the sink's next block before it plays.
  bool WaitUntilFlowing() const
  {
    const std::uint64_t start = Writes();
    for (int tries = 0; tries < 400 && Writes() < start + 5; ++tries)
      std::this_thread::sleep_for(10ms);
    return Writes() >= start + 5;
  }

  std::size_t Owed = 0;

private:
  PulseAudioOutput& Output;
};

namespace {

// A PulseAudio server of the test's own with a null sink "cap", reached through PULSE_SERVER
// while it lives; it can be stopped and started again on the same socket.
class PrivateSoundServer {
public:
  PrivateSoundServer()
      : Previous(qgetenv("PULSE_SERVER"))
      , HadPrevious(qEnvironmentVariableIsSet("PULSE_SERVER"))
  {
    QDir().mkpath(Folder.File(QStringLiteral("run")));
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(Folder.File(QStringLiteral("native"))));
  }
  ~PrivateSoundServer()
  {
    Stop();
    if (HadPrevious)
      qputenv("PULSE_SERVER", Previous);
    else
      qunsetenv("PULSE_SERVER");
  }
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty(); }

  // True once the server answers.
  bool Start()
  {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), Folder.Path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder.Path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder.File(QStringLiteral("run")));
    Server.setProcessEnvironment(environment);
    Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies takes its server with it.
    Server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    Server.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                  QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                  QStringLiteral("--load=module-null-sink sink_name=cap"),
                  QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                      Folder.File(QStringLiteral("native"))});
    for (int tries = 0; tries < 100; ++tries) {
      if (Run(QStringLiteral("pactl"), {QStringLiteral("info")}))
        return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  void Stop()
  {
    Server.terminate();
    Server.waitForFinished(5000);
  }

  // Loudest sample on the sink while what runs: a recorder listens meanwhile.
  float LoudestWhile(const std::function<void()>& what)
  {
    const QString recording = Folder.File(QStringLiteral("recording.raw"));
    QFile::remove(recording);
    QProcess recorder;
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("--raw"), QStringLiteral("--format=float32le"), QStringLiteral("--channels=1"),
                    QStringLiteral("--rate=44100"), QStringLiteral("--latency-msec=20"), QStringLiteral("-d"),
                    QStringLiteral("cap.monitor"), recording});
    std::this_thread::sleep_for(300ms);
    what();
    std::this_thread::sleep_for(700ms);
    recorder.terminate();
    recorder.waitForFinished(5000);
    const QByteArray bytes = TempFolder::Read(recording);
    const auto* samples = reinterpret_cast<const float*>(bytes.constData());
    float loudest = 0.0f;
    for (qsizetype i = 0; i < bytes.size() / qsizetype{sizeof(float)}; ++i)
      loudest = std::max(loudest, std::fabs(samples[i]));
    return loudest;
  }

private:
  static bool Run(const QString& program, const QStringList& arguments)
  {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  TempFolder Folder;
  QByteArray Previous;
  bool HadPrevious;
  QProcess Server;
};

// Gives tests the synthesizer handle an output plays.
class PlayableSynth : public FluidSynth {
public:
  explicit PlayableSynth(AudioOutput output)
      : FluidSynth(output)
  {
  }
  fluid_synth_t* Handle() const { return MySynth; }
  PulseAudioOutput* Output() const { return OwnOutput.get(); }
  void LoadTestSoundFont()
  {
    const int id = LoadSoundFont(TestSoundFont("Tiny.sf2"), false);
    ASSERT_GE(id, 0);
    ProgramSelect(0, static_cast<unsigned>(id), 0, 0);
  }
};

// Any sample above this on the sink is the note; the test SoundFont plays far louder.
constexpr float Heard = 0.01f;

class PulseAudioOutputTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!PrivateSoundServer::Installed())
      GTEST_SKIP() << "pulseaudio is not installed (scripts/quavorn test installs it)";
    ASSERT_TRUE(Server.Start()) << "the private PulseAudio server did not start";
    Synth.LoadTestSoundFont();
  }

  // A note as the program plays one: the output is woken first.
  static void PlayNote(FluidSynth& synth, const std::function<void()>& wake)
  {
    wake();
    synth.NoteOn(0, 60, 100);
    std::this_thread::sleep_for(200ms);
    synth.NoteOff(0, 60);
  }

  PrivateSoundServer Server;
  PlayableSynth Synth{AudioOutput::Offline};
};

}

TEST_F(PulseAudioOutputTest, ANoteAfterTheStreamRestedIsHeard)
{
  const auto output = PulseAudioOutput::Open(Synth.Handle(), 44100, {}, 200);
  ASSERT_NE(output, nullptr);
  PulseAudioOutputPeer peer(*output);
  for (int tries = 0; tries < 100 && !peer.Resting(); ++tries)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(peer.Resting()) << "a silent stream rests after its idle time";
  EXPECT_GT(Server.LoudestWhile([&] { PlayNote(Synth, [&] { output->Wake(); }); }), Heard);
}

// A request of the server that came while the stream went to rest is answered when it wakes:
// the server asks for nothing more until it has those bytes.
TEST_F(PulseAudioOutputTest, AWakeAnswersARequestLeftUnansweredByTheRest)
{
  const auto output = PulseAudioOutput::Open(Synth.Handle(), 44100);
  ASSERT_NE(output, nullptr);
  PulseAudioOutputPeer peer(*output);
  peer.RestWithRequestUnanswered();
  ASSERT_GT(peer.Owed, 0u) << "the server asked for sound meanwhile";

  auto wake = std::async(std::launch::async, [&] { output->Wake(); });
  if (wake.wait_for(2s) != std::future_status::ready) {
    std::fprintf(stderr, "FAILED: waking the output did not return within 2 s\n");
    Server.Stop();
    _exit(1);
  }
  EXPECT_GT(Server.LoudestWhile([&] { PlayNote(Synth, [&] { output->Wake(); }); }), Heard);
}

// Whether sound is active is read from the sound: the synthesizer's lock, which a SoundFont
// load holds for as long as it lasts, never stops the output.
TEST_F(PulseAudioOutputTest, TheOutputWritesOnWhileTheSynthesizersLockIsHeld)
{
  // A SoundFont loader that takes its time: the synthesizer is locked while it loads.
  static std::atomic<bool> loading{false};
  static std::atomic<bool> loaded{false};
  void* library = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  const auto newLoader = reinterpret_cast<decltype(&new_fluid_sfloader)>(dlsym(library, "new_fluid_sfloader"));
  const auto deleteLoader = reinterpret_cast<decltype(&delete_fluid_sfloader)>(dlsym(library, "delete_fluid_sfloader"));
  const auto addLoader =
      reinterpret_cast<decltype(&fluid_synth_add_sfloader)>(dlsym(library, "fluid_synth_add_sfloader"));
  const auto load = reinterpret_cast<decltype(&fluid_synth_sfload)>(dlsym(library, "fluid_synth_sfload"));
  ASSERT_TRUE(newLoader && deleteLoader && addLoader && load);
  fluid_sfloader_t* slowLoader = newLoader(
      [](fluid_sfloader_t*, const char*) -> fluid_sfont_t* {
        loading = true;
        std::this_thread::sleep_for(1s);
        loaded = true;
        return nullptr;
      },
      deleteLoader);
  // Taken only by a synthesizer without SoundFonts.
  PlayableSynth synth(AudioOutput::Offline);
  addLoader(synth.Handle(), slowLoader);
  const auto output = PulseAudioOutput::Open(synth.Handle(), 44100);
  ASSERT_NE(output, nullptr);
  PulseAudioOutputPeer peer(*output);
  output->Wake();
  ASSERT_TRUE(peer.WaitUntilFlowing());
  std::thread loader([&] { load(synth.Handle(), "/nonexistent/Slow.sf2", 0); });
  for (int tries = 0; tries < 2000 && !loading; ++tries)
    std::this_thread::sleep_for(1ms);

  const std::uint64_t before = peer.Writes();
  std::this_thread::sleep_for(300ms);
  const std::uint64_t after = peer.Writes();
  const bool stillLoading = !loaded;
  loader.join();
  dlclose(library);
  EXPECT_TRUE(stillLoading) << "the output waited for the synthesizer's lock";
  EXPECT_GT(after, before + 5) << "the output kept answering the server";
}

// The server stops and starts again: the silence is told once while it is away, and the sound
// comes back by itself.
TEST_F(PulseAudioOutputTest, AServerThatComesBackIsHeardAgain)
{
  PlayableSynth synth(AudioOutput::Device);
  synth.LoadTestSoundFont();
  ASSERT_FALSE(synth.Settings->AudioIsSilent()) << "our own output plays on the private server";
  int notices = 0;
  synth.Settings->SoundLost = [&] { ++notices; };
  {
    QMutexLocker locked(&MessagesLock);
    Messages.clear();
  }
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  const auto waitFor = [](const std::function<bool()>& done) {
    for (int tries = 0; tries < 100 && !done(); ++tries) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(50ms);
    }
    QCoreApplication::processEvents();
    return done();
  };

  Server.Stop();
  EXPECT_TRUE(waitFor([&] { return synth.Settings->AudioIsSilent() && notices > 0; }))
      << "the silence is told while the server is away";
  EXPECT_EQ(synth.ServerLatencyMs(), 0.0) << "no latency of a server that is not there";
  synth.NoteOn(0, 60, 100);
  synth.NoteOff(0, 60);

  ASSERT_TRUE(Server.Start());
  ASSERT_TRUE(waitFor([&] { return !synth.Settings->AudioIsSilent(); })) << "the sound is back by itself";
  ASSERT_TRUE(PulseAudioOutputPeer(*synth.Output()).WaitUntilFlowing());
  EXPECT_GT(Server.LoudestWhile([&] { PlayNote(synth, [] {}); }), Heard);
  qInstallMessageHandler(previous);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(CountMessages(FluidSynthSettings::ServerLostMessage()), 1);
}
