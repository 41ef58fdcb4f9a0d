#include "quiz/FollowUps.h"

#include <algorithm>

namespace quiz {
namespace {

constexpr int NamedAfter = 1;
constexpr int RecheckAfter = 3;
constexpr int ConfirmAfter = 5;
constexpr int MostPerWindow = 4;
constexpr int Window = 10;
// A follow-up pushed back by a more pressing question may still come this
// many questions late: the contrast it serves is then still fresh.
constexpr int Lateness = 1;

} // namespace

void FollowUps::afterMistake(long long position, int asked, int named) {
    pending_.push_back({named, position + NamedAfter, DrawReason::Named});
    pending_.push_back({asked, position + RecheckAfter, DrawReason::Recheck});
}

void FollowUps::afterRightRecheck(long long position, int scaleType) {
    pending_.push_back({scaleType, position + ConfirmAfter, DrawReason::Confirm});
}

std::optional<FollowUps::FollowUp> FollowUps::take(long long position, int justAsked) {
    std::erase_if(pending_, [position](const FollowUp& f) { return f.due < position - Lateness; });
    while (!askedAt_.empty() && askedAt_.front() <= position - Window) {
        askedAt_.pop_front();
    }
    if (static_cast<int>(askedAt_.size()) >= MostPerWindow) {
        return std::nullopt;
    }
    // The earliest due first; among equals, the first owed.
    auto chosen = pending_.end();
    for (auto f = pending_.begin(); f != pending_.end(); ++f) {
        if (f->due <= position && f->scaleType != justAsked &&
            (chosen == pending_.end() || f->due < chosen->due)) {
            chosen = f;
        }
    }
    if (chosen == pending_.end()) {
        return std::nullopt;
    }
    const FollowUp taken = *chosen;
    pending_.erase(chosen);
    askedAt_.push_back(position);
    return taken;
}

} // namespace quiz
