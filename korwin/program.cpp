#include "korwin/program.h"

#include <filesystem>

#include "files/journal.h"
#include "korwin/qt_text.h"

namespace korwin {
namespace {

std::string ask_file_to_open(const Dialogs& dialogs) {
    return to_file_name(dialogs.ask(from_ascii(editor::kOpenTitle), from_ascii(editor::kOpenPrompt), QString()));
}

void read_config_clicked(Program& program) { read_config_named(program, ask_file_to_open(program.dialogs)); }

void write_config_clicked(Program& program) {
    program.editor.page2 = read_page_2_controls(*program.page2);
    QString name;
    files::Failure failure;
    const bool written = editor::write_config(
        program.editor,
        [&](const std::string& offered) {
            name = program.dialogs.ask(from_ascii(editor::kSaveTitle), from_ascii(editor::kSavePrompt),
                                       from_file_name(offered));
            return to_file_name(name);
        },
        &failure);
    // An empty name is the Cancel of the input box: nothing written, nothing to say.
    if (!written && !name.isEmpty())
        program.dialogs.tell(QMessageBox::Critical, "Write Config",
                             QString::fromLocal8Bit(files::failure_text(failure)));
}

// Page 2 as the first Next Page makes it, showing the model.
void create_page_2(Program& program) {
    program.page2 = make_page_2();
    Page2Form& page = *program.page2;
    show_page_2_controls(page, *program.editor.page2);
    QWidget* window = page.window.get();
    QObject::connect(page.back, &QPushButton::clicked, window, [&program] {
        program.page2->window->hide();
        program.page1.window->show();
    });
    QObject::connect(page.write_config, &QPushButton::clicked, window, [&program] { write_config_clicked(program); });
    QObject::connect(page.exit, &QPushButton::clicked, window, [&program] { program.end(); });
    page.window->on_close = [&program] { program.end(); };
}

void next_page_clicked(Program& program) {
    QString refused;
    std::optional<editor::Page1State> state = read_page_1_controls(program.page1, refused);
    if (!state) {
        program.dialogs.tell(QMessageBox::Warning, "Next Page",
                             "The " + refused + " name holds a character that KORVANT.CFG cannot hold (code page 437).");
        return;
    }
    program.editor.page1 = std::move(*state);
    editor::next_page(program.editor);
    if (!program.page2) create_page_2(program);
    program.page1.window->hide();
    program.page2->window->show();
}

}  // namespace

void read_config_named(Program& program, const std::string& entered) {
    const Dialogs& dialogs = program.dialogs;
    program.list.reset();
    program.list = make_list_window();
    // Read Config is a command of page 1: the list must not cover the page's commands.
    program.list->window->keep_clear = {program.page1.read_config, program.page1.next_page, program.page1.exit};
    program.list->window->show();

    LineStore lines;
    std::error_code no_size;
    const std::uintmax_t size = std::filesystem::file_size(entered, no_size);
    if (!no_size) lines.reserve(size);
    const editor::ReadStatus status = editor::read_config(
        program.editor, entered, [&lines](std::string_view line) { lines.add(line); },
        [&dialogs] {
            dialogs.tell(QMessageBox::Warning, from_ascii(editor::kNotFoundTitle), from_ascii(editor::kNotFoundMessage));
            return ask_file_to_open(dialogs);
        });
    program.list->lines->set_lines(std::move(lines));
    if (status == editor::ReadStatus::failed) {
        dialogs.tell(QMessageBox::Warning, "Read Config",
                     "Cannot read all of " + from_file_name(entered) + ": only the lines before the error were taken.");
    }
    show_page_1_controls(program.page1, program.editor.page1);
}

std::unique_ptr<Program> start_program(Dialogs dialogs, std::function<void()> end) {
    auto owned = std::make_unique<Program>(Program{.editor = editor::start_editor(),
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
    QObject::connect(page.exit, &QPushButton::clicked, window, [&program] { program.end(); });
    page.window->on_close = [&program] { program.end(); };
    page.window->show();
    return owned;
}

}  // namespace korwin
