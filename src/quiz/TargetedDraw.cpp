#include "quiz/TargetedDraw.h"

#include <algorithm>

namespace quiz {
namespace {

// How much a scale's weight grows with its share of missed answers, and with
// its median think time above the learner's own median (in multiples of it,
// counted up to ThinkExcessCap); a scale with neither weighs 1. Slow answers
// weigh much more than misses: a missed scale already comes back beside the
// scale named in its place, where it is learnt fastest, and asking it more
// besides mostly adds wrong answers; a slow scale is one not yet heard
// enough.
constexpr double MissWeight = 2;
constexpr double ThinkWeight = 20;
constexpr double ThinkExcessCap = 2;
// A scale's own figures count as if three answers at the learner's overall
// figures came with them: a scale heard once or twice is not weighed on one
// slip or one slow answer.
constexpr double PriorAnswers = 3;
// The bounds of a scale's chance in a draw by weight.
constexpr double LowestShare = 0.01;
constexpr double HighestShare = 0.30;

// Each weight's share of their sum, moved into [lowest, highest]: a share
// that leaves the bounds is set at the bound, and the others share what
// remains in proportion to their weights, until none leaves them.
std::vector<double> boundedShares(const std::vector<double>& weights, double lowest,
                                  double highest) {
    const std::size_t count = weights.size();
    std::vector<double> shares(count, 0);
    std::vector<bool> atBound(count, false);
    for (std::size_t round = 0; round <= count; ++round) {
        double boundMass = 0;
        double freeWeight = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (atBound[i]) {
                boundMass += shares[i];
            } else {
                freeWeight += weights[i];
            }
        }
        bool moved = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (atBound[i]) {
                continue;
            }
            shares[i] = (1 - boundMass) * weights[i] / freeWeight;
            if (shares[i] > highest || shares[i] < lowest) {
                shares[i] = std::clamp(shares[i], lowest, highest);
                atBound[i] = true;
                moved = true;
            }
        }
        if (!moved) {
            break;
        }
    }
    return shares;
}

} // namespace

TargetedDraw::TargetedDraw(int scaleCount, std::span<const QuestionOutcome> history,
                           SeededRandom random)
    : scaleCount_(scaleCount), random_(random), recent_(scaleCount + 1),
      lastAskedAt_(scaleCount + 1, -1), shares_(scaleCount + 1, 0) {
    for (const QuestionOutcome& outcome : history) {
        keep(outcome);
    }
    if (!history.empty() && inSet(history.back().asked)) {
        justAsked_ = history.back().asked;
    }
    updateShares();
}

void TargetedDraw::keep(const QuestionOutcome& outcome) {
    if (inSet(outcome.asked)) {
        recent_[outcome.asked].add(outcome);
        lastAskedAt_[outcome.asked] = position_;
    }
    ++position_;
}

int TargetedDraw::next() {
    int scaleType = mustAskNow();
    if (scaleType != 0) {
        lastReason_ = DrawReason::LongestWaiting;
    } else if (const auto followUp = followUps_.take(position_, justAsked_)) {
        scaleType = followUp->scaleType;
        lastReason_ = followUp->reason;
    } else {
        scaleType = drawByWeight();
        lastReason_ = DrawReason::Weighted;
    }
    lastAskedAt_[scaleType] = position_;
    ++position_;
    justAsked_ = scaleType;
    return scaleType;
}

void TargetedDraw::answered(const QuestionOutcome& outcome) {
    if (!inSet(outcome.asked)) {
        return;
    }
    recent_[outcome.asked].add(outcome);
    if (outcome.asked == justAsked_) {
        const long long askedAt = position_ - 1;
        if (!outcome.right() && inSet(outcome.answered)) {
            followUps_.afterMistake(askedAt, outcome.asked, outcome.answered);
        } else if (outcome.right() && lastReason_ == DrawReason::Recheck) {
            followUps_.afterRightRecheck(askedAt, outcome.asked);
        }
    }
    updateShares();
}

int TargetedDraw::waited(int scaleType) const {
    return static_cast<int>(
        std::min<long long>(position_ - 1 - lastAskedAt_[scaleType], 2LL * scaleCount_ + 1));
}

// Every scale must come up in every 2n questions running: scale x can still
// wait slack(x) = 2n - 1 - waited(x) more questions. While, for every j, at
// most j scales have a slack of j or less, whatever is asked now leaves them
// all servable in time; once some j has j + 1 of them, the longest-waiting
// scale is asked now (ties at random), which again leaves them servable.
int TargetedDraw::mustAskNow() {
    const int window = 2 * scaleCount_;
    std::vector<int> atSlack(scaleCount_, 0);
    for (int s = 1; s <= scaleCount_; ++s) {
        const int slack = window - 1 - waited(s);
        if (slack < scaleCount_) {
            ++atSlack[std::max(slack, 0)];
        }
    }
    bool tight = false;
    int upToSlack = 0;
    for (int slack = 0; slack < scaleCount_ && !tight; ++slack) {
        upToSlack += atSlack[slack];
        tight = upToSlack >= slack + 1;
    }
    if (!tight) {
        return 0;
    }
    int chosen = 0;
    int longest = -1;
    int ties = 0;
    for (int s = 1; s <= scaleCount_; ++s) {
        const int wait = waited(s);
        if (wait > longest) {
            chosen = s;
            longest = wait;
            ties = 1;
        } else if (wait == longest && random_.below(++ties) == 0) {
            chosen = s;
        }
    }
    return chosen;
}

// By weight, setting aside the scale just asked and any owed as a follow-up
// at the next question, which this question would keep from being asked then.
// At most two follow-ups fall due together before the answer to this question
// is known (a recheck and a confirmation), so four scales leave one askable.
int TargetedDraw::drawByWeight() {
    std::vector<int> askable;
    askable.reserve(scaleCount_);
    double total = 0;
    for (int s = 1; s <= scaleCount_; ++s) {
        if (s != justAsked_ && !followUps_.isDue(s, position_ + 1)) {
            askable.push_back(s);
            total += shares_[s];
        }
    }
    double point = random_.unit() * total;
    for (int s : askable) {
        point -= shares_[s];
        if (point < 0) {
            return s;
        }
    }
    return askable.back(); // rounding left the point at the very end
}

void TargetedDraw::updateShares() {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(scaleCount_) * RecentAnswers::Length);
    double missed = 0;
    int answers = 0;
    for (int s = 1; s <= scaleCount_; ++s) {
        recent_[s].appendThinkSeconds(times);
        missed += recent_[s].missShare() * recent_[s].count();
        answers += recent_[s].count();
    }
    const double learnerMedian = medianOf(times);
    const double learnerMissShare = answers > 0 ? missed / answers : 0;
    const auto withPrior = [](const RecentAnswers& recent, double own, double learners) {
        return (recent.count() * own + PriorAnswers * learners) / (recent.count() + PriorAnswers);
    };
    std::vector<double> weights;
    weights.reserve(scaleCount_);
    for (int s = 1; s <= scaleCount_; ++s) {
        const double missShare = withPrior(recent_[s], recent_[s].missShare(), learnerMissShare);
        double thinkExcess = 0;
        if (learnerMedian > 0) {
            const double think =
                withPrior(recent_[s], recent_[s].medianThinkSeconds(), learnerMedian);
            thinkExcess = std::clamp(think / learnerMedian - 1, 0.0, ThinkExcessCap);
        }
        weights.push_back(1 + MissWeight * missShare + ThinkWeight * thinkExcess);
    }
    const double highest = std::max(HighestShare, 1.0 / scaleCount_);
    const std::vector<double> shares = boundedShares(weights, LowestShare, highest);
    std::copy(shares.begin(), shares.end(), shares_.begin() + 1);
}

} // namespace quiz
