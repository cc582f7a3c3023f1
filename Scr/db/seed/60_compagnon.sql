-- SAP_REF_STATUT_DDE_PAIEMENT: below 10 the program's own states, from 10 those of the URSSAF API
-- (its published labels)
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (1, 'Création');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (2, 'Refusée à la transmission');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (10, 'Intégrée');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (20, 'En attente de validation');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (30, 'Validée');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (40, 'Refusée');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (50, 'Prélevée');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (60, 'En refus de prélèvement');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (70, 'Payée');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (110, 'Annulée');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (111, 'Annulée après impayé');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (112, 'Annulée après recouvrement');
INSERT INTO SAP_REF_STATUT_DDE_PAIEMENT (STATUT, LIBELLE_STATUT) VALUES (120, 'Recouvrée');

-- SAP_PARAM: the companion's options, all off
INSERT INTO SAP_PARAM (ID, SAP_AUTORISER_ACCES, SAP_CALCUL_AUTO, SAP_COMPTE_KO) VALUES (1, 'F', 'F', 'F');

-- MODELES_MAIL: the mail templates, no copy asked; the bodies of the mail to the URSSAF desk about
-- a client's rejected address and of the fiscal certificate's mail, whose variables the senders
-- replace
INSERT INTO MODELES_MAIL (ID, AJOUTER_COPIE_DV, AJOUTER_COPIE_AV, AJOUTER_COPIE_RELANCE, AJOUTER_COPIE_URSSAF,
  AJOUTER_COPIE_ATTESTATION, MAIL_URSSAF_ERR_MAIL, MAIL_ATTESTATION_FISCALE) VALUES (1, 'F', 'F', 'F', 'F', 'F',
'<html><body><p>Bonjour,</p><p>L''adresse électronique MAIL_EN_ERREUR donnée lors de l''inscription de mon client particulier au service d''avance immédiate de crédit d''impôt est erronée : mon client ne peut pas activer son compte.</p><p>Identifiant Urssaf du particulier : ID_URSSAF<br />Nom de naissance : NOM_NAISSANCE<br />Nom d''usage : NOM_USAGE<br />Prénoms : PRENOM<br />Date de naissance : DATE_NAISSANCE</p><p>Pourriez-vous remplacer son adresse électronique par la suivante : </p><p>Je vous remercie par avance.</p><p>Cordialement,</p></body></html>',
'<html><body><p>Bonjour CLIENT,</p><p>Veuillez trouver ci-joint votre attestation fiscale pour l''année ANNEE : les services à la personne qui vous ont été rendus s''élèvent à MONTANT €, dont MONTANT_CESU_P € réglés par chèques emploi service universels préfinancés.</p><p>Cette attestation est à conserver : elle justifie le crédit d''impôt au titre de l''emploi d''un salarié à domicile.</p><p>Cordialement,</p><p>MON_PRENOM MON_NOM</p></body></html>');
