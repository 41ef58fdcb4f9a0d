/*
 * Passes the text to the installed handler when that is non-empty, and otherwise runs a Qt box
 * whose exec() holds the caller until it is dismissed.
 */
#include "platform/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace platform {
namespace {

MessageBoxHandler installed;

} // namespace

void ShowMessage(const QString& text) {
    if (installed) {
        installed(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

void setMessageBoxHandler(MessageBoxHandler handler) { installed = std::move(handler); }

} // namespace platform
