#pragma once

#include "widgets/Control.h"

#include <QLineEdit>
#include <QList>

// Masked input in the original's mask language: "body;save;blank", e.g. "####-##-##;0;_".
//
// Body: 0 digit, 9 digit or blank, # digit, sign or blank, L letter, l letter or blank, A letter or
// digit, a letter, digit or blank, C any character, c any character or blank, > upper case,
// < lower case, <> no case change, \ the next character as it stands, _ a space; every other
// character is a literal (":" and "/" included). Save: "0" saves the text without the literals,
// anything else (the default) with them. Blank: the character shown in empty places ("_" by
// default).
//
// The editing runs on QLineEdit's input mask; text() and displayText() are Qt's (displayText shows
// the blanks). savedText() is the text as the mask saves it. A typed character goes to the next
// editable place: literals under the cursor are skipped, never taken as the typed character, except a
// typed separator on the same literal, which steps over it. A click into a box with an empty place
// puts the cursor on the first empty place, wherever the mouse lands; in a full box it stays where
// the mouse lands.
class MaskEdit : public QLineEdit, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QString EditMask READ editMask WRITE setEditMask)

public:
    explicit MaskEdit(QWidget *parent = nullptr);

    QString editMask() const { return m_editMask; }
    // Sets the mask; an empty mask makes a plain edit.
    void setEditMask(const QString &mask);
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blankChar() const { return m_blank; }

    // The text as the mask saves it: literals kept or dropped by the save field, empty places as
    // spaces ("    -  -  " for an empty "####-##-##;1;_", eight spaces for ";0"). Without a mask, text().
    QString savedText() const;
    // True when every place holds a digit: a whole number (resident, business number).
    bool holdsDigitsOnly() const;

    // The Qt input mask for a mask of the original's language.
    static QString toInputMask(const QString &mask);

    // Never narrower than the whole mask, so that a layout cannot cut it ("____-" of a date).
    QSize minimumSizeHint() const override;

signals:
    // The focus left the field for another control of the window.
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Place
    {
        bool literal;
        QChar ch;
    };
    struct Parsed
    {
        QString inputMask;
        QList<Place> places;
        bool saveLiterals = true;
        QChar blank = QLatin1Char('_');
    };
    static Parsed parse(const QString &mask);
    // The first editable place that shows the blank; -1 when every place is filled.
    qsizetype firstEmptyPlace() const;
    void toFirstEmptyPlace();

    QString m_editMask;
    QList<Place> m_places;
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char('_');
};
