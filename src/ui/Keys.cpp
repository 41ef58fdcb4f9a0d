// The main window's keys: the answer and action keys of ui/AnswerKeys.h,
// pressing the buttons they stand for.
#include "ui/Unit1c.h"

#include "ui/AnswerKeys.h"
#include "ui/GlyphButton.h"

#include <QKeyEvent>
#include <QPushButton>
#include <array>

QPushButton* TForm1::answerButton(int type) const {
    const std::array<QPushButton*, 16> buttons{
        Button12, Button24, Button11, Button23, Button10, Button22, Button9, Button21,
        Button8,  Button20, Button7,  Button19, Button6,  Button18, Button5, Button17};
    return type >= 1 && type <= 16 ? buttons[type - 1] : nullptr;
}

void TForm1::describeKeys() {
    for (int type = 1; type <= 16; ++type) {
        answerButton(type)->setAccessibleDescription(ui::keyDescription(ui::AnswerKeys[type - 1]));
    }
    const std::array<std::pair<QWidget*, char>, 3> actions{
        {{BitBtn1, ui::AskKey}, {BitBtn4, ui::ReplayKey}, {BitBtn3, ui::GiveUpKey}}};
    for (const auto& [button, key] : actions) {
        button->setAccessibleDescription(button->accessibleDescription() + QStringLiteral(". ") +
                                         ui::keyDescription(key));
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const ui::KeyMeaning meaning =
        ui::keyMeaning(event->key(), event->modifiers(), event->isAutoRepeat());
    QAbstractButton* button = nullptr;
    switch (meaning.command) {
    case ui::KeyCommand::Answer:
        button = answerButton(meaning.scaleType);
        break;
    case ui::KeyCommand::Ask:
        button = BitBtn1;
        break;
    case ui::KeyCommand::Replay:
        button = BitBtn4;
        break;
    case ui::KeyCommand::GiveUp:
        button = BitBtn3;
        break;
    case ui::KeyCommand::Contrast:
        button = Button26;
        break;
    case ui::KeyCommand::SlowReplay:
        // Waits for a sound that plays, as the buttons' keys do.
        runHandler([this] { slowReplay(); });
        event->accept();
        return;
    case ui::KeyCommand::None:
        QWidget::keyPressEvent(event);
        return;
    }
    // A hidden or greyed button ignores its key as it ignores clicks.
    if (button->isVisible() && button->isEnabled()) {
        button->click();
    }
    event->accept();
}
