// The main window TForm1 and its one instance Form1: the controls and popup
// menu, the event handlers, and the quiz operations that drive them. Its
// methods are defined in this folder: creation and wiring (Unit1c.cpp), the
// layout (Layout.cpp), the keys (Keys.cpp), the question cycle
// (QuestionCycle.cpp), the score panel (SeriesPanel.cpp), the settings menu
// (Commands.cpp) and the exit path with its save (SaveAtExit.cpp). What they compute comes from
// quiz/ and results/.
#pragma once

#include "history/QuestionLog.h"
#include "quiz/Progress.h"
#include "quiz/QuestionOutcome.h"
#include "quiz/TargetedDraw.h"
#include "results/ResultsLine.h"
#include "ui/ProgressWatch.h"

#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class AutoSizeLabel;
class GlyphButton;
namespace ui {
class Announcer;
}

class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // Controls, as laid out in ui/Layout.cpp.
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;
    AutoSizeLabel* Label1 = nullptr;
    AutoSizeLabel* Label2 = nullptr;
    AutoSizeLabel* Label3 = nullptr;
    AutoSizeLabel* Label4 = nullptr;
    AutoSizeLabel* Label5 = nullptr;
    AutoSizeLabel* Label6 = nullptr;
    AutoSizeLabel* Label7 = nullptr;
    AutoSizeLabel* Label8 = nullptr;
    AutoSizeLabel* Label9 = nullptr;
    AutoSizeLabel* Label11 = nullptr;
    // News for the learner (what their answers opened), shown until the next
    // question; hidden otherwise.
    QLabel* Label10 = nullptr;
    GlyphButton* BitBtn1 = nullptr;
    GlyphButton* BitBtn3 = nullptr;
    GlyphButton* BitBtn4 = nullptr;
    GlyphButton* BitBtn5 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button17 = nullptr;
    QPushButton* Button18 = nullptr;
    QPushButton* Button19 = nullptr;
    QPushButton* Button20 = nullptr;
    QPushButton* Button21 = nullptr;
    QPushButton* Button22 = nullptr;
    QPushButton* Button23 = nullptr;
    QPushButton* Button24 = nullptr;
    QPushButton* Button25 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Ascendants1 = nullptr;
    QAction* Descendants1 = nullptr;
    QAction* Ascendantsetdescendants1 = nullptr;
    QAction* Simultans1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Facile4intervalles1 = nullptr;
    QAction* Moyen8intervalles1 = nullptr;
    QAction* Difficile12intervalles1 = nullptr;
    QAction* SurMesure1 = nullptr;
    QAction* Barmezro1 = nullptr;
    QAction* Choixdutimbre1 = nullptr;
    // The targeted practice: its menu item, added to the end of the menu
    // once the second level is open, and the button that plays the scale the
    // learner named, shown after a wrong answer in a targeted practice.
    QAction* Entrainementcible1 = nullptr;
    QPushButton* Button26 = nullptr;
    // The instruments "Choix du timbre" offers; made when first opened.
    QMenu* TimbreMenu1 = nullptr;

    // Event handlers; the sender is passed as the toolkit would and never used.
    void FormCreate(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void BitBtn5Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    void Button12Click(QObject* Sender);
    void Button17Click(QObject* Sender);
    void Button18Click(QObject* Sender);
    void Button19Click(QObject* Sender);
    void Button20Click(QObject* Sender);
    void Button21Click(QObject* Sender);
    void Button22Click(QObject* Sender);
    void Button23Click(QObject* Sender);
    void Button24Click(QObject* Sender);
    void Button25Click(QObject* Sender);
    void Ascendants1Click(QObject* Sender);
    void Descendants1Click(QObject* Sender);
    void Ascendantsetdescendants1Click(QObject* Sender);
    void Simultans1Click(QObject* Sender);
    void N2Click(QObject* Sender);
    void Moyen8intervalles1Click(QObject* Sender);
    void Difficile12intervalles1Click(QObject* Sender);
    void Barmezro1Click(QObject* Sender);
    // Opens the list of instruments for the scales, the current one marked.
    void Choixdutimbre1Click(QObject* Sender);
    void Entrainementcible1Click(QObject* Sender);
    void Button26Click(QObject* Sender);

    // Quiz operations.
    void permute(int count);
    void init();
    void affiche();
    void note();
    void maj();
    void Audition();
    void Montrelesboutons(int level);
    void Sauveresul();
    // The question's scale again at half speed, in a targeted practice (key V).
    void slowReplay();
    // The draw of a targeted practice, made from the history read for it.
    void targetedHistoryRead(int generation, const quiz::TargetedDraw& draw);
    // A wrong answer named this scale type: in a targeted practice it can be heard.
    void wrongAnswerGiven(int named);

    // Ends the program as a desktop close does, for a request that nobody
    // watches (a termination signal): the series is saved, and a failed save
    // is logged to the standard error instead of asked about.
    void closeUnattended();
    // Saves the series before the session ends (the session manager's request
    // at logout); the window stays. A failed save is logged to the standard
    // error. The series saved here is not saved again unless it changes.
    void saveBeforeLogout();

    // The learner's answers have opened levels 1..openLevels (with the first
    // of them "Rapide" and "Choix du timbre"): what is new opens once the
    // sound is out, with a message that says so. Kept in the settings file.
    void progressEarned(int openLevels);
    // Gives the sound the instrument last chosen (once the sound exists), so
    // that it is ready for the first scale.
    void prepareInstrument();
    // Starts a targeted practice, as its menu item does, when the second level
    // is open; else says on the standard error that it is not open yet.
    void startTargetedPractice();
    // The settings menu's command of level 1..5.
    QAction* levelItem(int level) const;

    // What the history records of the questions and answers of this window.
    history::QuestionLog& answerLog() { return answerLog_; }
    // What a screen reader is told of the questions, once their sound is out.
    ui::Announcer& announcer() { return *announcer_; }
    // The answer button of a scale type 1..16; null for another number.
    QPushButton* answerButton(int type) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The answer and action keys (ui/AnswerKeys.h): each presses its button
    // when that is shown and enabled, as a click would.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    // Each answer and action button's accessible description names its key.
    void describeKeys();
    void levelCommand(int level);
    // Enables what the learner has opened: level commands, "Rapide",
    // "Choix du timbre" and the answer buttons of the open levels.
    void applyProgress();
    // The level and speed last chosen, as the start-up state.
    void restoreChoices();
    // Shows a short message in the window until the next question.
    void showNews(const QString& text);
    // The next question's scale type: from the targeted draw in a targeted
    // practice, else from the shuffled order.
    void drawQuestion();
    // The first answer to a question, as the history records it.
    void firstAnswerGiven(const history::AnswerRecord& answer);
    // Back to the shuffled order (a level command, the score reset).
    void endTargetedSeries();
    // The speed's text, marked while the series is targeted.
    void showSpeed();
    // The scales are played with this General MIDI program from now on.
    void chooseInstrument(int program);
    // Plays the scale of a type on the question's tonic.
    void playScaleOf(int type, int duration);
    // Saves the series when it holds a question; done before a series ends.
    void saveEndingSeries();
    // Saves the series before the window closes. When the save fails, its
    // message is shown and the learner may quit without saving; true when the
    // window may close.
    bool saveBeforeClosing();
    // The series ends for the history, its line in the results log or not.
    void seriesEnded(bool logged);
    // Runs a handler: an error that escapes it is shown in a message box and
    // the program goes on. A handler started while another one plays sound
    // runs after it, in order; so does a close asked for meanwhile.
    void runHandler(std::function<void()> handler);
    void runOneHandler(const std::function<void()>& handler);

    bool handlerRunning_ = false;
    std::deque<std::function<void()>> queuedHandlers_;
    bool closeRequested_ = false;
    // Set once the series has been dealt with and the window is closing:
    // exit clicks and close requests queued behind it do nothing more.
    bool closing_ = false;
    // Set by a close that nobody watches: a failed save is logged, not asked about.
    bool unattendedClose_ = false;
    // The series as saved before logout, while the series lasts.
    std::optional<results::SeriesFigures> savedBeforeLogout_;
    history::QuestionLog answerLog_;
    // Tells the window what the answers written open; used on the history's thread.
    std::shared_ptr<ui::ProgressWatch> progressWatch_ = ui::progressWatchForTheWindow();
    // What the learner has opened and last chose, as the settings file keeps it.
    quiz::Settings settings_;
    // Set while the series is a targeted practice.
    std::optional<quiz::TargetedDraw> targeted_;
    // Counts targeted practices, so that a history read for one that has
    // ended is not taken by the next.
    int targetedGeneration_ = 0;
    // The scale the learner named in the open question's last wrong answer.
    int namedScale_ = 0;
    ui::Announcer* announcer_ = nullptr;
};

// The program's one main window, set as soon as its construction begins.
extern TForm1* Form1;

// Answers the open question with the given scale type.
void CheckAnswer(int type);
