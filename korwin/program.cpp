#include "korwin/program.h"

#include <QKeySequence>
#include <QShortcut>

#include <filesystem>
#include <system_error>

#include "files/journal.h"
#include "korwin/qt_text.h"

namespace korwin {
namespace {

QString ask_file_to_open(const Dialogs& dialogs, const QString& field) {
    return dialogs.ask(from_ascii(editor::kOpenTitle), from_ascii(editor::kOpenPrompt), field);
}

void read_config_clicked(Program& program) {
    const QString name = ask_file_to_open(program.dialogs, QString());
    // Cancel: nothing read, nothing said.
    if (!name.isEmpty()) read_config_named(program, to_file_name(name));
}

// The pages' titles: their captions, and after a write the file written.
void set_title_tails(Program& program, const QString& tail) {
    program.title_tail = tail;
    for (FormWindow* window : {program.page1.window.get(), program.page2 ? program.page2->window.get() : nullptr}) {
        if (window) window->setWindowTitle(tail.isEmpty() ? window->caption : window->caption + " - " + tail);
    }
}

// Page 1 into the model, as Next Page takes it; false, having said why, when a name cannot go
// into the file.
bool take_page_1(Program& program) {
    QString refused;
    std::optional<editor::Page1State> state = read_page_1_controls(program.page1, refused);
    if (!state) {
        program.dialogs.tell(
            QMessageBox::Warning, "Next Page",
            "The " + refused + " name holds a character that KORVANT.CFG cannot hold (code page 437).");
        return false;
    }
    program.editor.page1 = std::move(*state);
    editor::next_page(program.editor);
    return true;
}

// The save box until it gives a name that is new or may be replaced; empty for Cancel.
std::string ask_name_to_save(const Dialogs& dialogs, const std::string& offered) {
    QString field = from_file_name(offered);
    for (;;) {
        const QString name = dialogs.ask(from_ascii(editor::kSaveTitle), from_ascii(editor::kSavePrompt), field);
        if (name.isEmpty()) return {};
        const std::string path = to_file_name(name);
        std::error_code no_status;
        if (!std::filesystem::exists(std::filesystem::path(path), no_status)) return path;
        const QMessageBox::StandardButton answer =
            dialogs.choose(from_ascii(editor::kSaveTitle), name + " already exists.\nDo you want to replace it?",
                           QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) return path;
        field = name;
    }
}

// Write Config of both pages as they stand; whether the file was written.
bool save(Program& program) {
    if (!take_page_1(program)) return false;
    if (program.page2) program.editor.page2 = read_page_2_controls(*program.page2);
    std::string name;
    files::Failure failure;
    const bool written = editor::write_config(
        program.editor,
        [&](const std::string& offered) {
            name = ask_name_to_save(program.dialogs, offered);
            return name;
        },
        &failure);
    if (written) {
        set_title_tails(program, "written to " + from_file_name(name));
        return true;
    }
    // No name is the Cancel of the input box: nothing written, nothing to say.
    if (!name.empty())
        program.dialogs.tell(QMessageBox::Critical, "Write Config",
                             QString::fromLocal8Bit(files::failure_text(failure)));
    return false;
}

void show_list_again(Program& program) {
    if (!program.list) return;
    program.list->window->show();
    program.list->window->raise();
    program.list->window->activateWindow();
}

void add_shortcut(QWidget* window, const QKeySequence& keys, const std::function<void()>& run) {
    auto* shortcut = new QShortcut(keys, window);
    QObject::connect(shortcut, &QShortcut::activated, window, run);
}

// One window to the user: the page shown takes the place of the page hidden, wherever the user
// has moved that one.
void switch_page(FormWindow& from, FormWindow& to) {
    to.stand_where(from);
    from.hide();
    to.show();
}

// Page 2 as the first Next Page makes it, showing the model.
void create_page_2(Program& program) {
    program.page2 = make_page_2();
    Page2Form& page = *program.page2;
    show_page_2_controls(page, *program.editor.page2);
    QWidget* window = page.window.get();
    const auto back = [&program] { switch_page(*program.page2->window, *program.page1.window); };
    QObject::connect(page.back, &QPushButton::clicked, window, back);
    QObject::connect(page.write_config, &QPushButton::clicked, window, [&program] { save(program); });
    QObject::connect(page.exit, &QPushButton::clicked, window, [&program] { leave(program); });
    page.window->on_close = [&program] { return leave(program); };
    add_shortcut(window, QKeySequence(Qt::CTRL | Qt::Key_S), [&program] { save(program); });
    add_shortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Q), [&program] { leave(program); });
    add_shortcut(window, QKeySequence(Qt::Key_PageUp), back);
    set_title_tails(program, program.title_tail);
}

void next_page_clicked(Program& program) {
    if (!take_page_1(program)) return;
    if (!program.page2) create_page_2(program);
    switch_page(*program.page1.window, *program.page2->window);
}

}  // namespace

void read_config_named(Program& program, const std::string& entered) {
    const Dialogs& dialogs = program.dialogs;
    std::string name = entered;
    for (;;) {
        editor::LineFile lines;
        const editor::ReadResult result = editor::read_config(program.editor, name, &lines);
        if (result.outcome == editor::ReadOutcome::read) {
            program.list.reset();
            program.list = make_list_window();
            // Read Config is a command of page 1: the list must not cover the page's commands.
            program.list->window->keep_clear = {program.page1.read_config, program.page1.next_page, program.page1.exit};
            show_lines(*program.list, std::move(lines));
            program.list->window->show();
            show_page_1_controls(program.page1, program.editor.page1);
            if (program.page2) show_page_2_controls(*program.page2, *program.editor.page2);
            set_title_tails(program, {});
            return;
        }
        const QString told = result.outcome == editor::ReadOutcome::not_found
                                 ? from_ascii(editor::kNotFoundMessage)
                                 : from_file_name(name) + " cannot be read: " + QString::fromLocal8Bit(result.reason);
        dialogs.tell(QMessageBox::Warning, from_ascii(editor::kNotFoundTitle), told);
        // The box again, with the name that failed to mend; Cancel leaves everything as it was.
        const QString again = ask_file_to_open(dialogs, from_file_name(name));
        if (again.isEmpty()) return;
        name = to_file_name(again);
    }
}

bool leave(Program& program) {
    QString refused;
    const std::optional<editor::Page1State> page1 = read_page_1_controls(program.page1, refused);
    std::optional<editor::Page2State> page2;
    if (program.page2) page2 = read_page_2_controls(*program.page2);
    if (page1 && !editor::has_changes(program.editor, *page1, page2)) {
        program.end();
        return true;
    }
    switch (program.dialogs.choose("Exit", from_ascii(editor::kSaveChangesQuestion),
                                   QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        if (!save(program)) return false;
        break;
    case QMessageBox::Discard: break;
    default: return false;
    }
    program.end();
    return true;
}

std::unique_ptr<Program> start_program(Dialogs dialogs, std::function<void()> end) {
    std::error_code no_directory;
    const std::filesystem::path here = std::filesystem::current_path(no_directory);
    auto owned = std::make_unique<Program>(Program{.editor = editor::start_editor(here.string()),
                                                   .dialogs = std::move(dialogs),
                                                   .end = std::move(end),
                                                   .page1 = make_page_1()});
    Program& program = *owned;
    // A file that a stopped writer left half written is put back when it is next read or written.
    files::set_notice_sink([&program](const std::string& notice) {
        program.dialogs.tell(QMessageBox::Information, "KORVANT.CFG", QString::fromLocal8Bit(notice));
    });
    Page1Form& page = program.page1;
    show_page_1_controls(page, program.editor.page1);
    QWidget* window = page.window.get();
    QObject::connect(page.read_config, &QPushButton::clicked, window, [&program] { read_config_clicked(program); });
    QObject::connect(page.next_page, &QPushButton::clicked, window, [&program] { next_page_clicked(program); });
    QObject::connect(page.exit, &QPushButton::clicked, window, [&program] { leave(program); });
    page.window->on_close = [&program] { return leave(program); };
    add_shortcut(window, QKeySequence(Qt::CTRL | Qt::Key_O), [&program] { read_config_clicked(program); });
    add_shortcut(window, QKeySequence(Qt::CTRL | Qt::Key_S), [&program] { save(program); });
    add_shortcut(window, QKeySequence(Qt::CTRL | Qt::Key_Q), [&program] { leave(program); });
    add_shortcut(window, QKeySequence(Qt::Key_PageDown), [&program] { next_page_clicked(program); });
    add_shortcut(window, QKeySequence(Qt::CTRL | Qt::Key_L), [&program] { show_list_again(program); });
    page.window->show();
    return owned;
}

}  // namespace korwin
