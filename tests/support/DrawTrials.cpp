/*
 * Measures how well a question draw teaches simulated learners. For each learner, runTrials builds
 * a fresh SimulatedLearner and a QuestionSource for the chosen draw, then passes questions one way
 * and outcomes back the other. Only the targeted source uses those outcomes; the others ignore
 * them. The counts kept along the way become a median, an accuracy and a number of unfinished
 * learners.
 */
#include "DrawTrials.h"

#include "quiz/ShuffledOrder.h"
#include "quiz/TargetedDraw.h"

#include <algorithm>
#include <memory>

namespace simulation {
namespace {

constexpr std::uint64_t LearnerSeeds = 20261218;
constexpr std::uint64_t DrawSeeds = 5170001;
constexpr int AccuracyQuestions = 200;
// Far beyond what any draw needs: a learner still short of the goal then
// counts with this many questions.
constexpr int MostQuestions = 20000;

class QuestionSource {
public:
    virtual ~QuestionSource() = default;
    virtual int next() = 0;
    virtual void answered(const quiz::QuestionOutcome&) {}
};

// The question order of the program's default series at the level of all
// sixteen scales: each shuffle asked through, then the next.
class ShuffleSource : public QuestionSource {
public:
    explicit ShuffleSource(std::uint64_t seed) : random_(seed) {}
    int next() override {
        // Positions run from 1 to Scales, so a position past Scales means the round is used up.
        // The generator carries on from one shuffle to the next, which makes the rounds differ.
        if (position_ > Scales) {
            order_ = quiz::shuffledOrder(Scales, random_);
            position_ = 1;
        }
        return order_[position_++];
    }

private:
    quiz::SeededRandom random_;
    quiz::OrderEntries order_{};
    // Starts past the end so that the first next() shuffles before it reads order_.
    int position_ = Scales + 1;
};

class UniformSource : public QuestionSource {
public:
    explicit UniformSource(std::uint64_t seed) : random_(seed) {}
    int next() override { return random_.below(Scales) + 1; }

private:
    quiz::SeededRandom random_;
};

class TargetedSource : public QuestionSource {
public:
    explicit TargetedSource(std::uint64_t seed) : draw_(Scales, {}, quiz::SeededRandom(seed)) {}
    int next() override { return draw_.next(); }
    void answered(const quiz::QuestionOutcome& outcome) override { draw_.answered(outcome); }

private:
    quiz::TargetedDraw draw_;
};

std::unique_ptr<QuestionSource> makeSource(DrawKind kind, std::uint64_t seed) {
    switch (kind) {
    case DrawKind::Shuffle:
        return std::make_unique<ShuffleSource>(seed);
    case DrawKind::Uniform:
        return std::make_unique<UniformSource>(seed);
    case DrawKind::Targeted:
        return std::make_unique<TargetedSource>(seed);
    }
    return nullptr;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. With an
// even count the two middle values are averaged: 3, 8, 10, 40 gives 9.0, and dividing by 2.0 keeps
// a half such as 8.5.
double median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

} // namespace

const char* drawName(DrawKind kind) {
    switch (kind) {
    case DrawKind::Shuffle:
        return "shuffle";
    case DrawKind::Uniform:
        return "uniform";
    case DrawKind::Targeted:
        return "targeted";
    }
    return "";
}

// Needs at least one learner, since both the median and the accuracy divide or index by the count.
TrialFigures runTrials(DrawKind kind, const LearnerModel& model, int learners) {
    TrialFigures figures;
    std::vector<int> questionsToGoal;
    long rightEarly = 0;
    for (int k = 0; k < learners; ++k) {
        SimulatedLearner learner(model, LearnerSeeds + k);
        const auto source = makeSource(kind, DrawSeeds + k);
        int asked = 0;
        int toGoal = 0;
        // Goes on until the goal is reached and the accuracy questions are all asked. A goal
        // reached at question 150 still runs to 200; one reached at 900 stops there.
        while (asked < MostQuestions && (toGoal == 0 || asked < AccuracyQuestions)) {
            const quiz::QuestionOutcome outcome = learner.answer(source->next());
            source->answered(outcome);
            ++asked;
            if (asked <= AccuracyQuestions && outcome.right()) {
                ++rightEarly;
            }
            // Checked after the answer, so the question that taught the last pair is counted. The
            // first hit is kept.
            if (toGoal == 0 && learner.reachedGoal()) {
                toGoal = asked;
            }
        }
        if (toGoal == 0) {
            toGoal = MostQuestions;
            ++figures.unfinished;
        }
        questionsToGoal.push_back(toGoal);
    }
    figures.medianQuestionsToGoal = median(questionsToGoal);
    figures.accuracyFirst200 = double(rightEarly) / (double(learners) * AccuracyQuestions);
    return figures;
}

} // namespace simulation
