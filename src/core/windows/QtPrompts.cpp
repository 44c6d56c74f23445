/*
 * Turns the program's own prompt and file requests into Qt dialogs and their results back into the
 * program's types. For a message, the icon, buttons and default answer are each mapped to their Qt
 * values, the box runs modally, and the pressed button is mapped back. For a file request, the
 * kind sets up the dialog before it runs, and the outcome is one path or nothing. Neither class
 * keeps state between calls.
 */
#include "core/windows/QtPrompts.h"

#include "core/windows/WindowParts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// The switch has no default, so compilers can warn when a new enumerator lacks a case; a value
// outside the cases gives no icon.
QMessageBox::Icon iconOf(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(Prompts::Buttons buttons)
{
    switch (buttons) {
    case Prompts::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompts::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompts::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Prompts::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompts::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Prompts::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton buttonOf(Prompts::Answer answer)
{
    switch (answer) {
    case Prompts::Answer::Ok:
        return QMessageBox::Ok;
    case Prompts::Answer::Cancel:
        return QMessageBox::Cancel;
    case Prompts::Answer::Yes:
        return QMessageBox::Yes;
    case Prompts::Answer::No:
        return QMessageBox::No;
    case Prompts::Answer::Retry:
        return QMessageBox::Retry;
    case Prompts::Answer::Ignore:
        return QMessageBox::Ignore;
    case Prompts::Answer::Abort:
        return QMessageBox::Abort;
    }
    return QMessageBox::Ok;
}

// Takes an int because that is how a dialog returns its result. Ok and every button not listed
// here, such as NoButton, count as Ok.
Prompts::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return Prompts::Answer::Cancel;
    case QMessageBox::Yes:
        return Prompts::Answer::Yes;
    case QMessageBox::No:
        return Prompts::Answer::No;
    case QMessageBox::Retry:
        return Prompts::Answer::Retry;
    case QMessageBox::Ignore:
        return Prompts::Answer::Ignore;
    case QMessageBox::Abort:
        return Prompts::Answer::Abort;
    default:
        return Prompts::Answer::Ok;
    }
}

} // namespace

Prompts::Answer QtPrompts::show(const Prompts::Message& message)
{
    QWidget* owner = WindowParts::modalOwner();
    QMessageBox box(iconOf(message.icon), message.caption, message.text, buttonsOf(message.buttons), owner);
    // A default answer whose button is not in the box changes nothing, as with Yes for an OkCancel
    // message.
    box.setDefaultButton(buttonOf(message.defaultAnswer));
    return answerOf(WindowParts::execModal(box));
}

std::optional<QString> QtFileDialogs::choose(const FileDialogs::Request& request)
{
    // Without an active window the parent is null and the dialog stands alone.
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.directory, request.filter);
    switch (request.kind) {
    case FileDialogs::Request::Kind::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogs::Request::Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user name a file that does not exist yet, where ExistingFile would
        // refuse it.
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative of the request's: confirmOverwrite true leaves it off, and
        // Qt asks before an existing file is chosen.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        break;
    case FileDialogs::Request::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    // Qt adds the suffix to a name typed without one: "list" with the suffix "txt" comes back as
    // "list.txt".
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling and an empty selection both give nullopt, so a caller that gets a value has a
    // path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
