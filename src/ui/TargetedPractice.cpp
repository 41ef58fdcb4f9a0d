// The targeted practice: a series whose questions come from the targeted
// draw instead of the shuffled order, the scale the learner named heard
// beside the one asked, and the question replayed at half speed.
#include "ui/Unit1c.h"

#include "history/AnswerRecorder.h"
#include "platform/Clock.h"
#include "quiz/QuestionOrder.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"
#include "ui/Announcer.h"
#include "ui/AnswerKeys.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <cstdio>
#include <memory>

using namespace quiz;

namespace {

// What the speed label adds while the series is targeted.
const QString TargetedMark = QStringLiteral(", ciblé");

const QString ContrastOffered =
    QStringLiteral("Touche %1 : écouter votre réponse.").arg(QLatin1Char(ui::ContrastKey));
const QString TargetedStarted =
    QStringLiteral("Entraînement ciblé : les gammes que vous confondez reviennent plus souvent. "
                   "Touche %1 : réécouter lentement.")
        .arg(QLatin1Char(ui::SlowReplayKey));

QString namedScaleHeard(const QString& scale) {
    return QStringLiteral("Voici votre réponse : %1. La question reste ouverte.").arg(scale);
}

std::uint64_t seedFromClock() {
    return static_cast<std::uint64_t>(platform::Now().toMSecsSinceEpoch());
}

} // namespace

void TForm1::Entrainementcible1Click(QObject* /*Sender*/) {
    // The series ends as with a level command: saved first.
    saveEndingSeries();
    seriesEnded(true);
    init();
    affiche();
    targeted_.emplace(askedScaleCount(), std::span<const QuestionOutcome>{},
                      SeededRandom(seedFromClock()));
    showSpeed();
    announcer_->announceWhenQuiet(TargetedStarted);
    // A draw that has learnt the history replaces it once the history has
    // been read; both are made on the history's thread (a long history takes
    // a millisecond or so), and the window only swaps them.
    history::answerRecorder().read([generation = ++targetedGeneration_,
                                    scales = askedScaleCount()](history::AnswerStore& store) {
        auto draw = std::make_shared<TargetedDraw>(scales, store.firstAnswers(),
                                                   SeededRandom(seedFromClock()));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [generation, draw] {
                if (Form1 != nullptr) {
                    Form1->targetedHistoryRead(generation, *draw);
                }
            },
            Qt::QueuedConnection);
    });
}

void TForm1::startTargetedPractice() {
    if (!PopupMenu1->actions().contains(Entrainementcible1)) {
        std::fprintf(stderr, "gammes : l'entraînement ciblé s'ouvre avec le niveau 2 ; le quiz "
                             "commence comme d'habitude.\n");
        return;
    }
    Entrainementcible1->trigger();
}

void TForm1::targetedHistoryRead(int generation, const TargetedDraw& draw) {
    // Read for a targeted series that has since ended: nothing to do. Once
    // the series has asked a question, its draw keeps what it owes (the
    // scale named next, the missed one again): the history came too late
    // for this series (a store held busy by another program).
    if (!targeted_ || generation != targetedGeneration_ || QuestionCount > 0) {
        return;
    }
    targeted_ = draw;
}

void TForm1::endTargetedSeries() {
    targeted_.reset();
    ++targetedGeneration_;
    showSpeed();
}

void TForm1::showSpeed() {
    QAction* const item = Speed == 2 ? Difficile12intervalles1 : Moyen8intervalles1;
    Label2->setText(targeted_ ? item->text() + TargetedMark : item->text());
}

void TForm1::drawQuestion() {
    if (targeted_) {
        ScaleType = targeted_->next();
    } else {
        drawScaleType();
    }
}

void TForm1::firstAnswerGiven(const history::AnswerRecord& answer) {
    if (targeted_) {
        targeted_->answered(
            {answer.level, answer.asked, answer.answered, answer.replays, answer.thinkSeconds});
    }
}

void TForm1::wrongAnswerGiven(int named) {
    if (!targeted_) {
        return;
    }
    namedScale_ = named;
    // Hidden once the question closes, or when the next one is asked.
    Button26->setAccessibleDescription(
        QStringLiteral("Joue %1 sur la tonique de la question. ").arg(scaleName(named)) +
        ui::keyDescription(ui::ContrastKey));
    Button26->setFocusPolicy(Qt::StrongFocus);
    Button26->show();
    announcer_->announceAlsoWhenQuiet(ContrastOffered, [] {});
}

void TForm1::Button26Click(QObject* /*Sender*/) {
    answerLog_.replayed();
    Label9->setText(QString());
    playScaleOf(namedScale_, NoteDuration);
    announcer_->announceWhenQuiet(namedScaleHeard(scaleName(namedScale_)));
}
