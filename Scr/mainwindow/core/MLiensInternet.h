#pragma once
#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TField;
class TSDataSource;
class TSQuery;

// The data module of the web-links window: LIEN_WEB in descending code order, with its cached
// updates written at once after each post and each deletion, one transaction each.
class TMdLiensInternet : public QObject {
    Q_OBJECT
public:
    explicit TMdLiensInternet(QObject* parent = nullptr);
    ~TMdLiensInternet() override;

    TSQuery* QrLiens;
    TSQuery* QrTestLiens;
    TSDataSource* DsLiens;

    // The edit window's control of a refused field, focused before the silent abort.
    std::function<void(const QString& champ)> FocusChamp;
    // The list window's buttons, after a cancel and a scroll.
    std::function<void()> ActualiserBoutons;

private:
    void QrLiensNewRecord(TDataSet& ds);
    void QrLiensBeforePost(TDataSet& ds);
    void QrLiensEnregistrer(TDataSet& ds);
};
