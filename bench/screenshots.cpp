// Pictures of korwin's three windows for the README: page 1 and the list window after Read Config
// of a sample file, then page 2. Run by scripts/screenshots under a virtual X display.
// Usage: korwin_screenshots DIRECTORY
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>

#include "editor/archivers.h"
#include "editor/config_writer.h"
#include "korwin/look.h"
#include "korwin/program.h"

namespace {

std::string sample_file() {
    editor::EditorSettings s;
    s.use_log = s.add_comment = s.recurse = s.check_virus = true;
    s.scanner = editor::kTbscan;
    s.archiver = editor::kRar;
    for (int code : {editor::kPkzip2, editor::kArj}) s.convert[editor::archiver_index(code)] = true;
    s.log_path = editor::kDefaultLogPath;
    s.comment_path = editor::kDefaultCommentPath;
    return editor::render_config(s);
}

// The window as the screen shows it, with the window manager's frame when there is one.
bool save(QWidget* window, const QString& path) {
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    // The window manager's frame comes a little later.
    // QWindow asks the platform each time; QWidget's frame geometry can lag behind.
    const QWindow* handle = window->windowHandle();
    if (!QTest::qWaitFor([handle] { return handle->frameGeometry() != handle->geometry(); }, 3000))
        std::fprintf(stderr, "korwin_screenshots: %s has no window frame\n", qPrintable(path));
    QTest::qWait(300);  // the frame's caption drawn
    const QRect frame = handle->frameGeometry();
    const QPixmap picture = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return picture.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: korwin_screenshots DIRECTORY\n");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    korwin::prepare_application();

    QTemporaryDir dir;
    const QString file = dir.filePath("KORVANT.CFG");
    QFile sample(file);
    const std::string bytes = sample_file();
    if (!sample.open(QIODevice::WriteOnly) || sample.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
        return 1;
    sample.close();
    korwin::Dialogs dialogs{
        // A captured name is returned as a copy; no move was ever possible.
        // NOLINTNEXTLINE(performance-no-automatic-move)
        .ask = [&](const QString&, const QString&, const QString&) { return file; },
        .tell = [](QMessageBox::Icon, const QString&,
                   const QString& text) { std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text)); },
    };
    const auto program = korwin::start_program(dialogs, [] {});
    program->page1.read_config->click();
    bool ok = save(program->list->window.get(), out + "/korwin-list.png");
    ok = save(program->page1.window.get(), out + "/korwin-page1.png") && ok;
    program->page1.next_page->click();
    ok = save(program->page2->window.get(), out + "/korwin-page2.png") && ok;
    if (!ok) std::fprintf(stderr, "korwin_screenshots: a window could not be saved\n");
    return ok ? 0 : 1;
}
