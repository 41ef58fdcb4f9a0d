#include "quiz/FollowUps.h"

#include <algorithm>

namespace quiz {
namespace {

constexpr int NamedAfter = 1;
constexpr int RecheckAfter = 3;
constexpr int ConfirmAfter = 5;
constexpr int MostPerWindow = 4;
constexpr int Window = 10;

} // namespace

void FollowUps::afterMistake(long long position, int asked, int named) {
    pending_.push_back({named, position + NamedAfter, DrawReason::Named});
    pending_.push_back({asked, position + RecheckAfter, DrawReason::Recheck});
}

void FollowUps::afterRightRecheck(long long position, int scaleType) {
    pending_.push_back({scaleType, position + ConfirmAfter, DrawReason::Confirm});
}

std::optional<FollowUps::FollowUp> FollowUps::take(long long position, int justAsked) {
    // A follow-up that could not be asked when due is forgotten: later, the
    // contrast it serves would be gone, and it would only add a hard question.
    std::erase_if(pending_, [position](const FollowUp& f) { return f.due < position; });
    while (!askedAt_.empty() && askedAt_.front() <= position - Window) {
        askedAt_.pop_front();
    }
    if (static_cast<int>(askedAt_.size()) >= MostPerWindow) {
        return std::nullopt;
    }
    // Among follow-ups due together, the first owed.
    const auto chosen = std::find_if(pending_.begin(), pending_.end(), [&](const FollowUp& f) {
        return f.due == position && f.scaleType != justAsked;
    });
    if (chosen == pending_.end()) {
        return std::nullopt;
    }
    const FollowUp taken = *chosen;
    pending_.erase(chosen);
    askedAt_.push_back(position);
    return taken;
}

bool FollowUps::isDue(int scaleType, long long position) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const FollowUp& f) {
        return f.scaleType == scaleType && f.due == position;
    });
}

} // namespace quiz
