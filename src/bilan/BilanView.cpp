#include "bilan/BilanView.h"

#include "bilan/BilanChart.h"
#include "bilan/CurvePoints.h"

#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>

namespace bilan {
namespace {

const QSize StartSize(1000, 600);

QLabel* messageLabel(const QString& message) {
    auto* label = new QLabel(message);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    return label;
}

QString counted(qsizetype count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count > 1 ? many : one);
}

} // namespace

QWidget* makeBilanPicture(const results::ResultsLog& log) {
    if (log.series.empty()) {
        return messageLabel(
            QStringLiteral("Le fichier des résultats ne contient encore aucune série."));
    }
    auto* view = new QChartView(makeBilanChart(log.series));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QString statusText(const results::ResultsLog& log) {
    QString text = counted(static_cast<qsizetype>(log.series.size()), QStringLiteral("série lue"),
                           QStringLiteral("séries lues")) +
                   QStringLiteral(", ") +
                   counted(log.skippedLineCount, QStringLiteral("ligne ignorée"),
                           QStringLiteral("lignes ignorées"));
    const int groupSize = groupSizeFor(log.series.size());
    if (groupSize > 1) {
        text += QStringLiteral(" ; trop de séries pour un point chacune : chaque groupe de %1 "
                               "séries montre sa valeur la plus basse et la plus haute")
                    .arg(groupSize);
    }
    return text;
}

BilanView::BilanView(const results::ResultsLog& log, QWidget* parent)
    : QWidget(parent), series_(log.series) {
    setUp(makeBilanPicture(log), statusText(log));
    showTooltips();
}

BilanView::BilanView(const QString& message, QWidget* parent) : QWidget(parent) {
    setUp(messageLabel(message), QString());
}

void BilanView::setUp(QWidget* picture, const QString& status) {
    setWindowTitle(BilanTitle.toString());
    picture_ = picture;
    status_ = new QLabel(status);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 1);
    layout->addWidget(status_);
    resize(StartSize);
}

// Hovering a point of a series (its mark or its think time) shows its date
// and counts.
void BilanView::showTooltips() {
    QChart* shown = chart();
    if (shown == nullptr) {
        return;
    }
    for (QAbstractSeries* item : shown->series()) {
        auto* points = qobject_cast<QXYSeries*>(item);
        if (points == nullptr || points->name() == TrendSeriesName) {
            continue;
        }
        connect(points, &QXYSeries::hovered, this, [this](const QPointF& point, bool entered) {
            const auto number = qRound(point.x());
            if (!entered || number < 1 || number > static_cast<qint64>(series_.size())) {
                QToolTip::hideText();
                return;
            }
            QToolTip::showText(QCursor::pos(),
                               seriesTooltip(series_[static_cast<std::size_t>(number - 1)],
                                             static_cast<int>(number)),
                               picture_);
        });
    }
}

QChart* BilanView::chart() const {
    const auto* view = qobject_cast<QChartView*>(picture_);
    return view != nullptr ? view->chart() : nullptr;
}

QString BilanView::messageText() const {
    const auto* label = qobject_cast<QLabel*>(picture_);
    return label != nullptr ? label->text() : QString();
}

QString BilanView::statusLineText() const {
    return status_->text();
}

} // namespace bilan
