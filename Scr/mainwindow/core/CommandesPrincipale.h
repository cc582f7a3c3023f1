#pragma once
#include <QString>

// The rules of the main menu's commands that check or prepare something before a window opens.

// The e-mail addresses of every client contact (not the clients' own), in the clients' and then
// the contacts' order, joined with ";"; empty when none has one.
QString DestinatairesMailing();

// The merge of several quotes ("DV") or customer orders ("BC") of one client into one invoice:
// refuses, with its message, when the client has none or only one; otherwise fills CdsListeDevis
// with every document of the client (dated today, none selected) and gives true.
bool PreparerFusion(const QString& dfType, const QString& cliCode);

// The initial turnover (recettes true) or expenses: refused, with its message, on a closed first
// fiscal year or one that does not lie in one calendar year.
bool InitialisationCAPossible(bool recettes);

// The ACRE window of the company's start of activity: the one of the former scheme (a start
// before 1 January 2020) when true.
bool AccreAvant2020();
