#include "app/App.h"
#include "app/Sequencer.h"
#include "model/QuavornFileTypes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <unistd.h>

// Start-up as the user waits for it: from starting a fresh process to its window shown, and
// the memory the process then holds. Each run is a new process of this program in a child
// mode; the floor is the same process showing a bare QApplication's empty QWidget.
namespace {

const char* const QuavornMode = "--child-quavorn";
const char* const BareMode = "--child-bare";

// Resident memory in megabytes.
double ResidentMegabytes()
{
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly))
    return 0.0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() < 2 ? 0.0 : fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Shows the window, then reports the memory on stdout.
int RunChild(int argc, char* argv[], bool quavorn)
{
  QApplication application(argc, argv);
  std::unique_ptr<App> app;
  QWidget bare;
  QWidget* shown = &bare;
  if (quavorn) {
    QuavornFileTypes::Initialize();
    app = std::make_unique<App>();
    app->Show();
    shown = app->FirstWin.get();
  } else {
    bare.show();
  }
  QElapsedTimer waited;
  waited.start();
  while (!(shown->windowHandle() && shown->windowHandle()->isExposed())) {
    if (waited.elapsed() > 10000)
      return 1;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  std::printf("%f\n", ResidentMegabytes());
  std::fflush(stdout);
  return 0;
}

void StartUp(benchmark::State& state, const char* mode)
{
  // A user's data folder of its own; the first run fills it as a first start would.
  QTemporaryDir data;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  double megabytes = 0.0;
  for (auto _ : state) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!child.waitForReadyRead(30000)) {
      state.SkipWithError("the child showed no window");
      break;
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    megabytes = child.readAll().trimmed().toDouble();
    child.kill();
    child.waitForFinished();
  }
  state.counters["resident_MB"] = megabytes;
}

void BM_StartUpToWindowShown(benchmark::State& state) { StartUp(state, QuavornMode); }
void BM_Floor_BareWidgetShown(benchmark::State& state) { StartUp(state, BareMode); }

BENCHMARK(BM_StartUpToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Floor_BareWidgetShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}

int main(int argc, char* argv[])
{
  if (argc > 1 && (std::strcmp(argv[1], QuavornMode) == 0 || std::strcmp(argv[1], BareMode) == 0))
    return RunChild(argc, argv, std::strcmp(argv[1], QuavornMode) == 0);
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
