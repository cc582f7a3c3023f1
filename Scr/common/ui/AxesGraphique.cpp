#include "common/ui/AxesGraphique.h"

#include "common/core/GraduationAxe.h"

#include <QAbstractSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QTimer>
#include <algorithm>

AxesGraphique::AxesGraphique(QChart* chart) : QObject(chart), chart_(chart) {
    setObjectName(QStringLiteral("AxesGraphique"));
    connect(chart, &QChart::plotAreaChanged, this, &AxesGraphique::planifier);
}

AxesGraphique* AxesGraphique::De(QChart* chart) {
    auto* a = chart->findChild<AxesGraphique*>(QStringLiteral("AxesGraphique"), Qt::FindDirectChildrenOnly);
    return a ? a : new AxesGraphique(chart);
}

QFont AxesGraphique::Police() {
    return QFont(QStringLiteral("Arial"), 7);
}

void AxesGraphique::Definir(const QStringList& libelles, double mini, double maxi, const QString& legendeX) {
    libelles_ = libelles;
    mini_ = mini;
    maxi_ = maxi;
    legendeX_ = legendeX;
    construire();
}

// What the plot area allows; before the chart's first lay-out, every label and eight steps.
AxesGraphique::Mesure AxesGraphique::mesurer() const {
    Mesure m;
    const QRectF zone = chart_->plotArea();
    if (zone.height() <= 0 || zone.width() <= 0)
        return m;
    const QFontMetricsF fm(Police());
    // a graduation's text and the room the chart kit keeps around it
    m.pasMaxi = std::clamp(int(zone.height() / (fm.height() + 10)), 1, 8);
    double largeur = 0;
    for (const QString& l : libelles_)
        largeur = std::max(largeur, fm.horizontalAdvance(l));
    const int places = int(zone.width() / (largeur + 16)) - 1;
    const int n = int(libelles_.size());
    while (places > 0 && m.pasLibelles < n && (n + m.pasLibelles - 1) / m.pasLibelles > places)
        ++m.pasLibelles;
    return m;
}

void AxesGraphique::planifier() {
    if (prevu_)
        return;
    prevu_ = true;
    // after the chart's lay-out, not within it
    QTimer::singleShot(0, this, [this] {
        prevu_ = false;
        if (mesurer() != mesure_)
            construire();
    });
}

void AxesGraphique::construire() {
    mesure_ = mesurer();
    if (!x_) {
        const QFont f = Police();
        x_ = new QCategoryAxis;
        x_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        x_->setGridLineVisible(false);
        x_->setLabelsFont(f);
        x_->setTitleFont(f);
        y_ = new QCategoryAxis;
        y_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        y_->setLabelsFont(f);
        y_->setGridLineColor(QColor(128, 128, 128));
        y_->setMinorGridLineColor(QColor(192, 192, 192));
        y_->setMinorTickCount(1);
        chart_->addAxis(x_, Qt::AlignBottom);
        chart_->addAxis(y_, Qt::AlignLeft);
    }
    for (const QString& l : x_->categoriesLabels())
        x_->remove(l);
    for (const QString& l : y_->categoriesLabels())
        y_->remove(l);
    // The points' labels on their points, every one or one in k; a label met twice (the
    // first two characters of "YYYY") is kept apart by an invisible mark.
    x_->setStartValue(-0.5);
    QStringList vus;
    for (int i = 0; i < int(libelles_.size()); i += mesure_.pasLibelles) {
        QString l = libelles_[i];
        while (vus.contains(l))
            l += QChar(0x200B);
        vus << l;
        x_->append(l, i);
    }
    x_->setTitleText(legendeX_);
    // Without a point the chart kit does not place the title: it would show at the chart's
    // top left corner.
    x_->setTitleVisible(!libelles_.isEmpty());
    // The values read in French: each graduation labelled through the house number picture.
    const GraduationAxe g = GraduerAxe(mini_, maxi_, mesure_.pasMaxi);
    y_->setStartValue(g.debut);
    for (int k = 0; k <= g.nombre; ++k) {
        const double v = g.debut + k * g.pas;
        y_->append(LibelleGraduation(v, g.pas), v);
    }
    for (QAbstractSeries* s : chart_->series()) {
        if (!s->attachedAxes().contains(x_))
            s->attachAxis(x_);
        if (!s->attachedAxes().contains(y_))
            s->attachAxis(y_);
    }
    // the ranges of the points and of the graduations, whatever the series' own
    x_->setRange(-0.5, std::max<double>(0, double(libelles_.size()) - 0.5));
    y_->setRange(g.debut, g.debut + g.nombre * g.pas);
}
