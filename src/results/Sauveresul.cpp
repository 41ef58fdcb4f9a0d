// TForm1::Sauveresul: appends the series that ends to the results file.
#include "platform/Clock.h"
#include "quiz/QuizState.h"
#include "results/ResultsFile.h"
#include "results/ResultsLine.h"
#include "ui/Unit1c.h"

namespace results {

SeriesFigures currentSeries() {
    return {quiz::Level,        quiz::QuestionCount, quiz::CorrectCount,  quiz::WrongCount,
            quiz::AbandonCount, quiz::Grade,         quiz::TotalThinkTime};
}

} // namespace results

void TForm1::Sauveresul() {
    results::appendResultsLine(results::resultsDirectory(), [] {
        return results::resultsLine(results::currentSeries(), platform::Now());
    });
}
