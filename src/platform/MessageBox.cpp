#include "platform/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

MessageBoxHandler installed;
QuestionBoxHandler installedQuestion;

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

void setMessageBoxHandler(MessageBoxHandler handler) {
    installed = std::move(handler);
}

bool AskYesNo(const QString& question) {
    if (installedQuestion) {
        return installedQuestion(question);
    }
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question);
    QPushButton* yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void setQuestionBoxHandler(QuestionBoxHandler handler) {
    installedQuestion = std::move(handler);
}

} // namespace platform
