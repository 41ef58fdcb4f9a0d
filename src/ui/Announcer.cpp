#include "ui/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>
#include <utility>

namespace ui {
namespace {

constexpr QLatin1StringView NotificationName("announcement");

// A widget of no size that the accessibility bus presents as a notification.
class Notification : public QWidget {
public:
    explicit Notification(QWidget* parent) : QWidget(parent) {
        setObjectName(NotificationName);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(0, 0);
        hide();
    }
};

QAccessibleInterface* notificationAccessible(const QString& /*className*/, QObject* object) {
    if (object == nullptr || !object->isWidgetType() || object->objectName() != NotificationName) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

// The widget that Tab would move the focus to from widget: the next in the
// focus chain that is shown, enabled and takes the focus from Tab.
QWidget* nextFocusable(QWidget* widget) {
    for (QWidget* next = widget->nextInFocusChain(); next != nullptr && next != widget;
         next = next->nextInFocusChain()) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
            next->window() == widget->window()) {
            return next;
        }
    }
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* window) : QObject(window), notification_(new Notification(window)) {
    static const bool installed = [] {
        QAccessible::installFactory(notificationAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    quiet_.setSingleShot(true);
    quiet_.setInterval(SoundTailMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &Announcer::speak);
}

void Announcer::handlerStarted() {
    ++runningHandlers_;
    quiet_.stop();
}

void Announcer::handlerEnded() {
    --runningHandlers_;
    if (runningHandlers_ == 0 && (!pending_.isEmpty() || pendingFocus_ || !pendingShown_.empty())) {
        quiet_.start();
    }
}

void Announcer::announceWhenQuiet(const QString& text) {
    pending_ = text;
}

void Announcer::announceAlsoWhenQuiet(const QString& text, std::function<void()> shown) {
    pending_ = pending_.isEmpty() ? text : pending_ + u' ' + text;
    pendingShown_.push_back(std::move(shown));
    if (runningHandlers_ == 0 && !quiet_.isActive()) {
        quiet_.start();
    }
}

void Announcer::hideQuietly(QWidget* widget) {
    if (widget->hasFocus()) {
        pendingFocus_ = nextFocusable(widget);
        // Taken away first, so that hiding the widget moves it nowhere yet.
        widget->clearFocus();
    }
    widget->hide();
}

void Announcer::speak() {
    if (pendingFocus_ && pendingFocus_->isVisible() && pendingFocus_->isEnabled() &&
        QApplication::focusWidget() == nullptr) {
        pendingFocus_->setFocus(Qt::TabFocusReason);
    }
    pendingFocus_ = nullptr;
    for (const std::function<void()>& shown : std::exchange(pendingShown_, {})) {
        shown();
    }
    if (pending_.isEmpty()) {
        return;
    }
    last_ = pending_;
    pending_.clear();
    // Shown anew for each announcement: the reader speaks a notification as
    // it appears.
    notification_->hide();
    notification_->setAccessibleName(last_);
    notification_->show();
    emit announced(last_);
}

} // namespace ui
