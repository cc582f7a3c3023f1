#pragma once
#include <QImage>

// The pictures drawn into the sales-document layouts, our own artwork at three times the
// report's resolution: the stamps (296 × 70 report pixels: a thin rule and the word at the left,
// a coloured square with its symbol at the right), the personal-services mark and the scissors
// of the tear-off coupon.
enum class TamponDocument { Paye, Duplicata, Relance1, Relance2, Relance3, Annulee };
QImage ImageTampon(TamponDocument tampon);
QImage ImageServicesPersonne();
QImage ImageCiseaux();
