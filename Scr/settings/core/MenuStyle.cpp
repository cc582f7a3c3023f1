/*
 * Stores the menu style through a cached-update query: the first row is edited, or one is appended
 * when the table is empty, and the cached change is then written to the database. The edit goes
 * out through the UPDATE text, the append through the INSERT text.
 */
#include "settings/core/MenuStyle.h"

#include "common/core/Enregistrement.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "platform/data/DbTypes.h"

void EnregistrerMenuStyle(int index) {
    TSQuery q;
    TSUpdateSQL maj;
    // Only the style is written back: the rest of the row may have been changed meanwhile by the
    // other program.
    maj.SetModifySQL(
        QStringLiteral("UPDATE PARAM_GENE_APPLI SET MENU_STYLE = :MENU_STYLE WHERE ID = :OLD_ID"));
    maj.SetInsertSQL(
        QStringLiteral("INSERT INTO PARAM_GENE_APPLI (ID, MENU_STYLE) VALUES (:ID, :MENU_STYLE)"));
    // The order makes First land on the lowest ID, so repeated saves reach the same row.
    q.SetSQL(QStringLiteral("SELECT ID, MENU_STYLE FROM PARAM_GENE_APPLI ORDER BY ID"));
    q.SetUpdateObject(&maj);
    q.SetCachedUpdates(true);
    q.Open();
    if (q.IsEmpty()) {
        q.Append();
        q.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    } else {
        q.First();
        q.Edit();
    }
    q.FieldByName(QStringLiteral("MENU_STYLE")).SetAsInteger(index);
    q.Post();
    auto* base = qobject_cast<TSDataBase*>(&q.Database());
    if (!base)
        throw EDatabaseError(QStringLiteral("La base de données n'est pas ouverte"));
    Enregistrer(*base, {&q});
}
