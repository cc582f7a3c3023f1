#include "common/ui/FMemoImport.h"

#include "common/ui/ColorerBouton.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmMemoImport::TFrmMemoImport(QWidget* parent, const QString& caption, const QString& fichierLog)
    : TForm(parent) {
    setObjectName(QStringLiteral("FrmMemoImport"));
    setWindowTitle(caption);
    resize(780, 520);
    MemoImport = new QPlainTextEdit(this);
    MemoImport->setObjectName(QStringLiteral("MemoImport"));
    MemoImport->setReadOnly(true);
    MemoImport->setLineWrapMode(QPlainTextEdit::NoWrap);
    // the log's columns line up ("Nombre d'articles/prestations exportés         : ")
    MemoImport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QFile log(fichierLog);
    if (log.open(QIODevice::ReadOnly | QIODevice::Text))
        MemoImport->setPlainText(QString::fromLocal8Bit(log.readAll()));
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    BtnFermer->setMinimumSize(100, 32);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::accept);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoImport);
    layout->addLayout(bas);
}

void AfficherMemoImport(QWidget* parent, const QString& caption, const QString& fichierLog) {
    TFrmMemoImport fenetre(parent, caption, fichierLog);
    fenetre.exec();
}
