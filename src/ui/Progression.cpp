// What the learner has opened and last chose: the menu items and answer
// buttons of the open levels, the choices found again at start-up, and the
// message that tells the learner when their answers open something more.
#include "ui/Unit1c.h"

#include "midi/Instruments.h"
#include "midi/Umidi.h"
#include "quiz/Mastery.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"
#include "quiz/SettingsFile.h"
#include "ui/Announcer.h"
#include "ui/AutoSizeLabel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

using namespace quiz;

namespace {

// Between French quotes, with the spaces that keep them to their text.
QString quoted(const QString& text) {
    return QStringLiteral("«\u00A0%1\u00A0»").arg(text);
}

// "a", "a et b", "a, b et c".
QString listed(const QStringList& items) {
    if (items.size() < 2) {
        return items.join(QString());
    }
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") +
           items.last();
}

} // namespace

QAction* TForm1::levelItem(int level) const {
    const std::array<QAction*, HighestLevel> items{Ascendants1, Descendants1,
                                                   Ascendantsetdescendants1, Simultans1, N2};
    return items.at(level - 1);
}

void TForm1::applyProgress() {
    const Progress& progress = settings_.progress;
    OpenLevels = progress.openLevels;
    for (int level = 2; level <= HighestLevel; ++level) {
        levelItem(level)->setEnabled(level <= progress.openLevels);
    }
    Difficile12intervalles1->setEnabled(progress.fast);
    Choixdutimbre1->setEnabled(progress.timbre);
    // The targeted practice joins the menu with the second level.
    if (progress.openLevels >= 2 && !PopupMenu1->actions().contains(Entrainementcible1)) {
        PopupMenu1->addAction(Entrainementcible1);
    }
    for (int type = 1; type <= ScaleTypeCount; ++type) {
        answerButton(type)->setEnabled(type <= ScalesPerLevel[progress.openLevels]);
    }
}

void TForm1::restoreChoices() {
    const Choices& choices = settings_.choices;
    if (choices.level) {
        Level = *choices.level;
        Montrelesboutons(Level);
        Label1->setText(levelItem(Level)->text());
    }
    if (choices.speed == 2) {
        Label2->setText(Difficile12intervalles1->text());
        Speed = 2;
    }
}

void TForm1::prepareInstrument() {
    // A program that is not among the choices gives the piano.
    Midi->SetInstrument(settings_.choices.instrument.value_or(midi::PianoProgram));
}

void TForm1::progressEarned(int openLevels) {
    const Progress before = settings_.progress;
    const Progress after = openedBy(before, openLevels);
    if (after == before) {
        return;
    }
    settings_.progress = after;
    writeSettings(settings_);
    QStringList levels;
    for (int level = before.openLevels + 1; level <= after.openLevels; ++level) {
        levels << quoted(levelItem(level)->text());
    }
    QStringList others;
    if (after.fast && !before.fast) {
        others << quoted(Difficile12intervalles1->text());
    }
    if (after.timbre && !before.timbre) {
        others << quoted(Choixdutimbre1->text());
    }
    QString message = QStringLiteral("Bravo ! ");
    if (levels.isEmpty()) {
        message += listed(others) + (others.size() > 1 ? QStringLiteral(" sont ouverts")
                                                       : QStringLiteral(" est ouvert"));
    } else {
        message += levels.size() > 1
                       ? QStringLiteral("Les niveaux %1 sont ouverts").arg(listed(levels))
                       : QStringLiteral("Le niveau %1 est ouvert").arg(levels.first());
        if (!others.isEmpty()) {
            message += QStringLiteral(", ainsi que ") + listed(others);
        }
    }
    message += QStringLiteral(" : voir Paramètres.");
    // The window changes with the message, once the signal that earned it is heard out.
    announcer_->announceAlsoWhenQuiet(message, [this, message] {
        applyProgress();
        showNews(message);
    });
}

void TForm1::showNews(const QString& text) {
    Label10->setText(text);
    Label10->show();
}
