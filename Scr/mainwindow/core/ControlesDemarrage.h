#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The checks that prepare a working day, run once per start after the data modules and the
// settings objects exist and before the main window (and once more at the end of the first-run
// wizard).

// Line heights, in layout units, that the printed documents centre their header beside the logo
// with.
inline constexpr std::array<int, 11> WHauteursLignes = {8, 9, 11, 12, 13, 15, 16, 17, 19, 21, 22};

// What the checks show or ask through windows of later subsystems. An empty one is a window not
// there yet: its step shows and asks nothing.
struct FenetresControles {
    std::function<QStringList()> imprimantes; // the installed printers, in the system's order
    std::function<void()> alerteStock;        // TFrmAlerteStock
    std::function<void()> alerteFactures;     // TFrmAlerteFactures, over CdsFactures/CdsFacturesDV
    std::function<void()> listeTaches;        // TFrmTodoList
    std::function<void(const QString& sql)> notesClients; // TFrmNote over that query text
    // TFrmMemoImport: the title and the file shown, modal.
    std::function<void(const QString& titre, const QString& fichier)> memoImport;
    // The contract question box; true when the invoice is to be generated.
    std::function<bool(const QString& texte1, const QString& texte2, const QString& numContrat)>
        questionContrat;
    // The document-number dialog of a type; empty when cancelled.
    std::function<QString(const QString& type)> saisieNumFact;
};
// The windows registered so far, which the program's main() and the later subsystems fill.
FenetresControles& FenetresControlesDemarrage();

// Every step in order.
void ControlesDemarrage();

// The steps the main window also runs.
void CalculRatiosEcran();
// True when it showed the stock alert.
bool AlerteStock();
void ListeFacturesEchues();
// The due instalments of the expense schedules booked into the expense book.
void ImportEcheancesDepenses();
// The subscription contracts whose next term falls in the days the general settings give around
// today: each announced, and its term invoiced when the answer says so.
void FacturationContrats();
