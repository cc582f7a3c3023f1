#pragma once
#include <QFont>
#include <QObject>
#include <QStringList>

class QCategoryAxis;
class QChart;

// The axes of one chart, fitted to its plot area whenever it changes: as many value graduations
// as its height shows whole, each read in French through the house number picture, and the
// points' labels one in every k when its width cannot show them all (each label needs its own
// width; the chart kit shortens it otherwise). Point i of a series stands at x = i.
class AxesGraphique : public QObject {
public:
    // The chart's own, made on first use; owned by the chart.
    static AxesGraphique* De(QChart* chart);
    static QFont Police();

    void Definir(const QStringList& libelles, double mini, double maxi, const QString& legendeX);

    QCategoryAxis* AxeX() const { return x_; }
    QCategoryAxis* AxeY() const { return y_; }

private:
    explicit AxesGraphique(QChart* chart);

    struct Mesure {
        int pasLibelles = 1;
        int pasMaxi = 8;
        bool operator==(const Mesure&) const = default;
    };

    Mesure mesurer() const;
    void planifier();
    void construire();

    QChart* chart_;
    QCategoryAxis* x_ = nullptr; // owned by the chart once added
    QCategoryAxis* y_ = nullptr;
    QStringList libelles_;
    double mini_ = 0, maxi_ = 0;
    QString legendeX_;
    Mesure mesure_;
    bool prevu_ = false;
};
