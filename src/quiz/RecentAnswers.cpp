/*
 * Keeps a scale type's latest answers in a ring and derives a miss share and a median think time
 * from them. add overwrites the oldest entry once the ring is full, while count_ stops at Length.
 * The readers can therefore walk entries 0 to count_ - 1 without regard to age, since neither
 * result depends on order.
 */
#include "quiz/RecentAnswers.h"

#include <algorithm>

namespace quiz {
namespace {

// Two replays before a right answer: it was found, but not at once.
constexpr int HesitantReplays = 2;

} // namespace

void RecentAnswers::add(const QuestionOutcome& outcome) {
    const bool gaveUp = outcome.answered == 0;
    float miss = 0;
    if (!outcome.right()) {
        miss = 1;
    } else if (outcome.replays >= HesitantReplays) {
        miss = 0.5f;
    }
    answers_[next_] = {miss, gaveUp ? -1.0f : static_cast<float>(outcome.thinkSeconds)};
    next_ = (next_ + 1) % Length;
    count_ = std::min(count_ + 1, Length);
}

double RecentAnswers::missShare() const {
    if (count_ == 0) {
        return 0;
    }
    // A wrong answer, a right one after two replays and two prompt right ones give 1.5 / 4 =
    // 0.375.
    double missed = 0;
    for (int i = 0; i < count_; ++i) {
        missed += answers_[i].miss;
    }
    return missed / count_;
}

void RecentAnswers::appendThinkSeconds(std::vector<double>& times) const {
    for (int i = 0; i < count_; ++i) {
        if (answers_[i].thinkSeconds >= 0) {
            times.push_back(answers_[i].thinkSeconds);
        }
    }
}

double RecentAnswers::medianThinkSeconds() const {
    std::vector<double> times;
    times.reserve(Length);
    appendThinkSeconds(times);
    return medianOf(times);
}

double medianOf(std::vector<double>& values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) {
        return *middle;
    }
    // nth_element leaves nothing larger before middle, so the lower of the two central values is
    // the maximum of that part: 4, 1, 3, 2 gives (3 + 2) / 2 = 2.5.
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

} // namespace quiz
