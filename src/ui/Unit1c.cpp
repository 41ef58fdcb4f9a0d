// The main window's creation, the start values of the quiz, and the wiring
// of every control to its handler through one place that catches errors.
#include "ui/Unit1c.h"

#include "history/AnswerRecorder.h"
#include "platform/MessageBox.h"
#include "quiz/QuizState.h"
#include "quiz/SettingsFile.h"
#include "ui/Announcer.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QAction>
#include <QPushButton>
#include <exception>

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : answerLog_(
          [this](const history::AnswerRecord& answer) {
              history::answerRecorder().record(answer);
              if (answer.firstAnswer) {
                  firstAnswerGiven(answer);
              }
          },
          [](const history::SeriesEnd& end) { history::answerRecorder().endSeries(end); }) {
    Form1 = this;
    // The levels the answers open are checked on the history's thread, after
    // each answer it writes.
    history::setAnswerWritten(
        [watch = progressWatch_](history::AnswerStore& store, const history::AnswerRecord& answer) {
            watch->answerWritten(store, answer);
        });
    createControls();
    announcer_ = new ui::Announcer(this);
    describeKeys();
    connectHandlers();
    FormCreate(this);
}

TForm1::~TForm1() {
    history::setAnswerWritten({});
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    resize(640, 480);
    quiz::Level = 5;
    Label1->setText(QStringLiteral("Gamme Majeure et mineures habituelles"));
    Label2->setText(Moyen8intervalles1->text()); // "Lent", the start speed
    quiz::Speed = 1;
    init();
    affiche();
    Label9->setText(QString());
    // A learner who has opened levels finds them open, and their last choices.
    settings_ = quiz::readSettings();
    applyProgress();
    restoreChoices();
}

void TForm1::connectHandlers() {
    const auto onClick = [this](QAbstractButton* button, void (TForm1::*handler)(QObject*)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button, handler] { runHandler([=, this] { (this->*handler)(button); }); });
    };
    const auto onChoose = [this](QAction* item, void (TForm1::*handler)(QObject*)) {
        connect(item, &QAction::triggered, this,
                [this, item, handler] { runHandler([=, this] { (this->*handler)(item); }); });
    };
    onClick(BitBtn1, &TForm1::BitBtn1Click);
    onClick(BitBtn3, &TForm1::BitBtn3Click);
    onClick(BitBtn4, &TForm1::BitBtn4Click);
    onClick(BitBtn5, &TForm1::BitBtn5Click);
    onClick(Button5, &TForm1::Button5Click);
    onClick(Button6, &TForm1::Button6Click);
    onClick(Button7, &TForm1::Button7Click);
    onClick(Button8, &TForm1::Button8Click);
    onClick(Button9, &TForm1::Button9Click);
    onClick(Button10, &TForm1::Button10Click);
    onClick(Button11, &TForm1::Button11Click);
    onClick(Button12, &TForm1::Button12Click);
    onClick(Button17, &TForm1::Button17Click);
    onClick(Button18, &TForm1::Button18Click);
    onClick(Button19, &TForm1::Button19Click);
    onClick(Button20, &TForm1::Button20Click);
    onClick(Button21, &TForm1::Button21Click);
    onClick(Button22, &TForm1::Button22Click);
    onClick(Button23, &TForm1::Button23Click);
    onClick(Button24, &TForm1::Button24Click);
    onClick(Button25, &TForm1::Button25Click);
    onChoose(Ascendants1, &TForm1::Ascendants1Click);
    onChoose(Descendants1, &TForm1::Descendants1Click);
    onChoose(Ascendantsetdescendants1, &TForm1::Ascendantsetdescendants1Click);
    onChoose(Simultans1, &TForm1::Simultans1Click);
    onChoose(N2, &TForm1::N2Click);
    onChoose(Moyen8intervalles1, &TForm1::Moyen8intervalles1Click);
    onChoose(Difficile12intervalles1, &TForm1::Difficile12intervalles1Click);
    onChoose(Barmezro1, &TForm1::Barmezro1Click);
    onChoose(Choixdutimbre1, &TForm1::Choixdutimbre1Click);
    onChoose(Entrainementcible1, &TForm1::Entrainementcible1Click);
    onClick(Button26, &TForm1::Button26Click);
}

void TForm1::runHandler(std::function<void()> handler) {
    // A playback's wait lets timers and the accessibility bus through, though
    // not input: a button pressed by a screen reader's action during a scale
    // would otherwise run in the middle of it, and an exit there would close
    // the window under the playing code.
    if (handlerRunning_) {
        queuedHandlers_.push_back(std::move(handler));
        return;
    }
    handlerRunning_ = true;
    for (;;) {
        runOneHandler(handler);
        if (closing_ || queuedHandlers_.empty()) {
            break;
        }
        handler = std::move(queuedHandlers_.front());
        queuedHandlers_.pop_front();
    }
    queuedHandlers_.clear();
    handlerRunning_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        close();
    }
}

void TForm1::runOneHandler(const std::function<void()>& handler) {
    announcer_->handlerStarted();
    try {
        handler();
    } catch (const std::exception& error) {
        platform::ShowMessage(QString::fromUtf8(error.what()));
    }
    announcer_->handlerEnded();
}
