#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// Modal results, as the windows compare them.
enum ModalResult
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};
enum TMsgDlgBtn
{
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40
};

// One message the program wants to show.
struct MessageRequest
{
    enum Kind
    {
        Show,
        YesNo,
        Styled,
        Plain // a plain-text box: no markup, the system's own look
    };
    Kind kind = Show;
    QString caption;
    QString text;        // as the caller gave it ("\r" line breaks, HTML allowed)
    QStringList buttons; // captions, first = default
    QList<int> results;  // modal result of each button
    TMsgDlgType type = mtInformation;
    int style = 4;
};

// Where messages go: real dialogs, or a script installed by a test.
class MessageHandler
{
public:
    virtual ~MessageHandler() = default;
    // Returns the modal result of the button pressed.
    virtual int handle(const MessageRequest &request) = 0;
};

// Installs a handler (nullptr restores the real dialogs); returns the previous one.
MessageHandler *SetMessageHandler(MessageHandler *handler);

// One box with HTML text and the one button "확인" (OK); the application title as caption.
void StyledShowMessage(const QString &message, int style = 4);
// One "확인" (OK) box showing the text as it stands ("\r" line breaks); the application title as caption.
void PlainShowMessage(const QString &message);
// A message dialog with one button per member of buttons (TMsgDlgBtn flags); returns the modal result.
// Esc answers Cancel where the box has it, else No.
int StyledMessageDlg(const QString &caption, const QString &message, TMsgDlgType type, int style,
                     int helpContext, int buttons);
// Two-button dialog: yes caption on the first (default) button. 6 for yes, 7 otherwise (Esc too).
int ShowYesNoDialog(const QString &caption, const QString &message, const QString &noCaption,
                    const QString &yesCaption);

// The message seam reads rich text. A value from outside the program's own texts (a peer's reply,
// the database, a name typed or stored, a file or printer name) goes into a message through one of
// these two, so that it shows as it stands and never as markup.
// The value escaped for a message text.
QString MessageValue(const QString &value);
// The program's own markup with %1 .. %9 replaced, in one pass, by the values escaped.
QString MessageWith(const QString &markup, std::initializer_list<QString> values);

// Message text as rich text: "\r" (and "\r\n") become line breaks.
QString MessageToHtml(const QString &message);
