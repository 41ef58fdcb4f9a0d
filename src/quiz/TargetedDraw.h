// The question draw of a targeted series: over the scale types 1..n of the
// level's set, it asks more the scales the learner misses or hesitates on,
// puts a missed scale beside the one named in its place, and lets no scale
// wait long. It learns from the answer history once, then from each first
// answer of the series.
#pragma once

#include "quiz/FollowUps.h"
#include "quiz/QuestionOutcome.h"
#include "quiz/RecentAnswers.h"
#include "quiz/SeededRandom.h"

#include <span>
#include <vector>

namespace quiz {

class TargetedDraw {
public:
    // Draws over the scale types 1..scaleCount (4 or more, as in every
    // level's set). history holds the recorded first answers in the order
    // they were asked, at any level; the draw keeps only what it needs of them
    // (each scale's last thirty answers and when it was last asked), and
    // counts the questions each scale has waited from them. All the draw's
    // random numbers come from random.
    TargetedDraw(int scaleCount, std::span<const QuestionOutcome> history, SeededRandom random);

    // The next question's scale type, counted as asked.
    int next();
    // Why the last scale type that next gave was drawn.
    DrawReason lastReason() const { return lastReason_; }

    // The first answer to the question that next last gave.
    void answered(const QuestionOutcome& outcome);

    // The chance of the scale type (1..n) in a draw by weight, before the
    // scale just asked is set aside.
    double weightedShare(int scaleType) const { return shares_[scaleType]; }

private:
    bool inSet(int scaleType) const { return scaleType >= 1 && scaleType <= scaleCount_; }
    void keep(const QuestionOutcome& outcome);
    int waited(int scaleType) const;
    int mustAskNow();
    int drawByWeight();
    void updateShares();

    int scaleCount_;
    SeededRandom random_;
    long long position_ = 0; // questions counted so far: the history's, then the series'
    int justAsked_ = 0;
    DrawReason lastReason_ = DrawReason::Weighted;
    // Entry 0 unused.
    std::vector<RecentAnswers> recent_;
    std::vector<long long> lastAskedAt_; // -1: never asked
    std::vector<double> shares_;
    FollowUps followUps_;
};

} // namespace quiz
