// The settings menu: levels, speed, score reset, choice of timbre.
#include "ui/Unit1c.h"

#include "midi/Instruments.h"
#include "midi/Umidi.h"
#include "quiz/QuizState.h"
#include "quiz/SettingsFile.h"
#include "ui/AutoSizeLabel.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <array>

using namespace quiz;

namespace {

// The menu opens 85 pixels left of and 58 pixels above the button's corner.
constexpr int MenuOffsetX = -85;
constexpr int MenuOffsetY = -58;

} // namespace

void TForm1::Button25Click(QObject* /*Sender*/) {
    PopupMenu1->popup(QPoint(Button25->x() + x() + MenuOffsetX, Button25->y() + y() + MenuOffsetY));
}

void TForm1::levelCommand(int level) {
    // Saved first, so that the line carries the level of the ending series;
    // a failed save stops the command before anything changes.
    saveEndingSeries();
    seriesEnded(true);
    Level = level;
    endTargetedSeries();
    Montrelesboutons(level);
    Label1->setText(levelItem(level)->text());
    settings_.choices.level = level;
    writeSettings(settings_);
    init();
    affiche();
}

void TForm1::Ascendants1Click(QObject* /*Sender*/) {
    levelCommand(1);
}
void TForm1::Descendants1Click(QObject* /*Sender*/) {
    levelCommand(2);
}
void TForm1::Ascendantsetdescendants1Click(QObject* /*Sender*/) {
    levelCommand(3);
}
void TForm1::Simultans1Click(QObject* /*Sender*/) {
    levelCommand(4);
}
void TForm1::N2Click(QObject* /*Sender*/) {
    levelCommand(5);
}

void TForm1::Montrelesboutons(int level) {
    if (level < 1 || level > 5) {
        return;
    }
    // Each group of answer buttons is shown from its level on.
    const std::array<std::pair<int, std::vector<QPushButton*>>, 4> groups{{
        {2, {Button10, Button22}},
        {3, {Button9, Button21, Button8, Button20}},
        {4, {Button7, Button19}},
        {5, {Button6, Button18, Button5, Button17}},
    }};
    for (const auto& [shownFrom, buttons] : groups) {
        for (QPushButton* button : buttons) {
            button->setVisible(level >= shownFrom);
        }
    }
}

// The speed shown is the text of the chosen item (ui/TargetedPractice.cpp).
void TForm1::Moyen8intervalles1Click(QObject* /*Sender*/) {
    Speed = 1;
    showSpeed();
    settings_.choices.speed = Speed;
    writeSettings(settings_);
}

void TForm1::Difficile12intervalles1Click(QObject* /*Sender*/) {
    Speed = 2;
    showSpeed();
    settings_.choices.speed = Speed;
    writeSettings(settings_);
}

void TForm1::Choixdutimbre1Click(QObject* /*Sender*/) {
    if (TimbreMenu1 == nullptr) {
        TimbreMenu1 = new QMenu(this);
        auto* choices = new QActionGroup(TimbreMenu1);
        for (const midi::Instrument& instrument : midi::instruments()) {
            QAction* item = TimbreMenu1->addAction(QString::fromUtf8(instrument.name));
            item->setCheckable(true);
            item->setData(instrument.program);
            choices->addAction(item);
            connect(item, &QAction::triggered, this, [this, program = instrument.program] {
                runHandler([this, program] { chooseInstrument(program); });
            });
        }
    }
    // The current instrument is marked.
    for (QAction* item : TimbreMenu1->actions()) {
        item->setChecked(item->data().toInt() == Midi->CurrentInstrument());
    }
    TimbreMenu1->popup(
        QPoint(Button25->x() + x() + MenuOffsetX, Button25->y() + y() + MenuOffsetY));
}

void TForm1::chooseInstrument(int program) {
    settings_.choices.instrument = program;
    writeSettings(settings_);
    // The synthesizer gets the instrument ready now, not at the next scale.
    Midi->SetInstrument(program);
}

void TForm1::Barmezro1Click(QObject* /*Sender*/) {
    saveEndingSeries();
    seriesEnded(true);
    endTargetedSeries();
    init();
}
