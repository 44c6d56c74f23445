#pragma once
// The CDDB match chooser: lists the matches the server gave for a disc, shows the description
// and the track titles of the one selected, and hands back the one the user takes. It has no
// close box and no Cancel: OK is the only way out, and the first match is selected from the
// start, so a choice is always made.

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CddbMatchDialog : public QDialog {
    Q_OBJECT
public:
    explicit CddbMatchDialog(QWidget* parent = nullptr);

    // The chosen row's index, written when OK is pressed.
    QString ReturnString;

    // Shows a new chooser over Cddb::CDDBMatches modally over owner and returns the index of
    // the chosen match as decimal text.
    static QString OpenCDDBDialog(QWidget* owner);

    // Fills the match list from Cddb::CDDBMatches and selects the first row.
    void fillMatches();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadWindow();
    void unloadWindow();
    void showMatch();
    void confirm();

    QLabel* Label1;
    QListWidget* lstCategories;
    QLabel* Label2;
    QPlainTextEdit* fdDescription;
    QLabel* Label3;
    QListWidget* lstTracks;
    QPushButton* bnOK;
    bool m_closing = false;
};
