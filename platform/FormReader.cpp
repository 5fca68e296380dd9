/*
 * Turns the text of a component description into a tree of nodes, and then applies that tree to a
 * live component and the components it owns. The Lexer reads characters into tokens and records
 * each token's line and column. The Parser takes one token of lookahead and builds
 * TDescriptionNode values by recursion, with the depth capped at kNestingLimit. The Loader checks
 * the root's class and creates the children through their registered factories. It writes
 * properties through the Qt meta-object system, holds component references back as fixups until
 * every component exists, and then calls Loaded on each one. Every error throws EReadError with a
 * position, and a failed load destroys the components it created.
 */
#include "platform/FormReader.h"

#include "platform/Controls.h"
#include "platform/Forms.h"

#include <QHash>
#include <QMetaProperty>

#include <array>
#include <limits>

namespace {

[[noreturn]] void Fail(int line, int column, const QString& what)
{
    throw EReadError(QStringLiteral("Line %1, column %2: %3").arg(line).arg(column).arg(what));
}

// ----- Reading the text ---------------------------------------------------------------------------------

struct Token {
    // End is the default, so a token that is never filled in stands for the end of the text.
    enum class Kind { Identifier, Integer, Float, String, Symbol, End };
    Kind TokenKind = Kind::End;
    // The token as it was written, kept for messages. For a string it is the decoded text.
    QString Text;
    // Integer is valid only for Kind::Integer, and Float only for Kind::Float.
    qint64 Integer = 0;
    double Float = 0;
    // The 1-based position of the token's first character, taken before the token is read.
    int Line = 1;
    int Column = 1;
};

// Names a token in a parse error. Identifiers, numbers and symbols all quote their source text, so
// the number 5 shows as '5'.
QString Describe(const Token& token)
{
    switch (token.TokenKind) {
    case Token::Kind::End: return QStringLiteral("end of text");
    case Token::Kind::String: return QStringLiteral("string '%1'").arg(token.Text);
    case Token::Kind::Symbol: return QStringLiteral("'%1'").arg(token.Text);
    default: return QStringLiteral("'%1'").arg(token.Text);
    }
}

// How a value appears in a message: "string 'abc'", "identifier 'clRed'", "integer 5".
QString DescribeValue(const TDescriptionValue& value)
{
    switch (value.ValueKind) {
    case TDescriptionValue::Kind::Integer: return QStringLiteral("integer %1").arg(value.Integer);
    case TDescriptionValue::Kind::Float: return QStringLiteral("number %1").arg(value.Float);
    case TDescriptionValue::Kind::String: return QStringLiteral("string '%1'").arg(value.Text);
    case TDescriptionValue::Kind::Identifier: return QStringLiteral("identifier '%1'").arg(value.Text);
    case TDescriptionValue::Kind::Set: return QStringLiteral("a set");
    case TDescriptionValue::Kind::List: return QStringLiteral("a list");
    case TDescriptionValue::Kind::Binary: return QStringLiteral("binary data");
    }
    // Reached only for a kind outside the enumerators, because every listed kind returns inside
    // the switch.
    return QString();
}

// Reads forward through the text. FPos is the next character, and FLine and FColumn are that
// character's position. It keeps only a reference to the text, so the string must outlive the
// lexer.
class Lexer {
public:
    explicit Lexer(const QString& text) : FText(text) {}

    // Each call skips blanks and comments, then returns one token, or an End token once the text
    // is used up. A sign begins a number only when a digit or '$' follows it directly. Otherwise
    // the sign is a one-character symbol, as the '+' between string parts is.
    Token Next()
    {
        SkipBlanks();
        Token token;
        token.Line = FLine;
        token.Column = FColumn;
        if (AtEnd())
            return token;
        const QChar c = Peek();
        if (c.isLetter() || c == u'_') {
            token.TokenKind = Token::Kind::Identifier;
            // A dot stays inside the identifier, so "Font.Color" is one token. The Loader later
            // splits it into a sub-property path, and ExpectIdentifier rejects it where a plain
            // name is needed.
            while (!AtEnd() && (Peek().isLetterOrNumber() || Peek() == u'_' || Peek() == u'.'))
                token.Text += Take();
            return token;
        }
        if (c.isDigit() || c == u'$' || ((c == u'-' || c == u'+') && IsNumberAhead()))
            return Number(token);
        if (c == u'\'' || c == u'#')
            return String(token);
        token.TokenKind = Token::Kind::Symbol;
        token.Text = Take();
        return token;
    }

    // The bytes of binary data, written as pairs of hexadecimal digits with blanks anywhere, up to the
    // closing brace (consumed). A picture's data is most of a description's text, so the digits are
    // decoded as they are read, and only the line breaks among them are counted.
    QByteArray Binary(int line, int column)
    {
        // The lexer has already taken the opening '{' as a symbol token, so FPos starts just after
        // it.
        const QChar* text = FText.constData();
        const qsizetype end = FText.size();
        // Two digits to a byte: the rest of the text bounds the data.
        QByteArray bytes((end - FPos) / 2, Qt::Uninitialized);
        // Bytes are written in place. For example, the digits '4' and '1' give high = 4 and then
        // 0x41.
        char* out = bytes.data();
        int high = -1; // the pair's first digit, once read
        int lineBreaks = 0;
        qsizetype lineStart = -1; // where the last line begins, once one has
        qsizetype pos = FPos;
        for (; pos < end; ++pos) {
            const int digit = HexDigitValue(text[pos]);
            if (digit >= 0) {
                if (high < 0) {
                    high = digit;
                } else {
                    *out++ = static_cast<char>(high << 4 | digit);
                    high = -1;
                }
            } else if (text[pos] == u'}') {
                break;
            } else if (text[pos] == u'\n') {
                ++lineBreaks;
                lineStart = pos + 1;
            } else if (!text[pos].isSpace()) {
                MoveTo(pos);
                Fail(FLine, FColumn, QStringLiteral("Invalid character '%1' in binary data").arg(text[pos]));
            }
        }
        // The loop ran to the end of the text without finding '}'. The error names the position
        // where the data began.
        if (pos == end)
            Fail(line, column, QStringLiteral("Binary data is not closed with '}'"));
        // Past the brace.
        FLine += lineBreaks;
        // With no line break, the column advances by every character read, including the brace.
        // After a break, the column counts from lineStart. For example, with lineStart 20 and the
        // brace at 23, the next character's column is 23 + 2 - 20 = 5.
        FColumn = lineStart < 0 ? FColumn + static_cast<int>(pos + 1 - FPos) : static_cast<int>(pos + 2 - lineStart);
        FPos = pos + 1;
        // Checked after the position update, and reported at the data's start. A lone trailing
        // digit such as "{ 414 }" fails here.
        if (high >= 0)
            Fail(line, column, QStringLiteral("Binary data has an odd number of hexadecimal digits"));
        // Drops the unused end of the upper-bound allocation.
        bytes.truncate(out - bytes.constData());
        return bytes;
    }

private:
    // A character of a hexadecimal number: any digit counts, so that a number holding a digit of another
    // script is taken whole and named whole in its error.
    static bool IsHexDigit(QChar c) { return c.isDigit() || HexDigitValue(c) >= 0; }
    // 0 to 15 for an ASCII hexadecimal digit, else -1.
    static int HexDigitValue(QChar c)
    {
        // Built once, at compile time, for the 128 ASCII codes. Every entry that is not a
        // hexadecimal digit is -1.
        static constexpr std::array<signed char, 128> values = [] {
            std::array<signed char, 128> table{};
            table.fill(-1);
            for (int i = 0; i < 10; ++i)
                table[static_cast<size_t>('0' + i)] = static_cast<signed char>(i);
            for (int i = 0; i < 6; ++i) {
                table[static_cast<size_t>('a' + i)] = static_cast<signed char>(10 + i);
                table[static_cast<size_t>('A' + i)] = static_cast<signed char>(10 + i);
            }
            return table;
        }();
        const char16_t u = c.unicode();
        // Any character beyond ASCII is not a hexadecimal digit here, even when QChar::isDigit
        // accepts it.
        return u < values.size() ? values[u] : -1;
    }
    // Moves the reading position forward to pos, counting the lines and columns passed.
    void MoveTo(qsizetype pos)
    {
        const QChar* text = FText.constData();
        for (; FPos < pos; ++FPos) {
            if (text[FPos] == u'\n') {
                ++FLine;
                FColumn = 1;
            } else {
                ++FColumn;
            }
        }
    }
    bool AtEnd() const { return FPos >= FText.size(); }
    // Past the end this returns a null QChar. That character is no letter, digit, space or tested
    // symbol, so every lookahead loop stops there.
    QChar Peek(qsizetype ahead = 0) const
    {
        return FPos + ahead < FText.size() ? FText[FPos + ahead] : QChar();
    }
    // Precondition: not at the end. A line break resets the column to 1 and starts the next line.
    QChar Take()
    {
        const QChar c = FText[FPos++];
        if (c == u'\n') {
            ++FLine;
            FColumn = 1;
        } else {
            ++FColumn;
        }
        return c;
    }
    bool IsNumberAhead() const { return Peek(1).isDigit() || Peek(1) == u'$'; }

    // Skips white space and "//" comments up to the end of the line. The comment loop stops before
    // the line break, which the next pass takes as space. A single '/' is left to become a symbol.
    void SkipBlanks()
    {
        while (!AtEnd()) {
            if (Peek().isSpace()) {
                Take();
            } else if (Peek() == u'/' && Peek(1) == u'/') {
                while (!AtEnd() && Peek() != u'\n')
                    Take();
            } else {
                break;
            }
        }
    }

    Token Number(Token& token)
    {
        QString text;
        bool negative = false;
        if (Peek() == u'-' || Peek() == u'+') {
            negative = Peek() == u'-';
            text += Take();
        }
        bool ok = false;
        // A hexadecimal number must fit qint64 before its sign is applied. For example, "-$10"
        // gives -16. A bare "$" has no digits and fails.
        if (Peek() == u'$') {
            text += Take();
            QString digits;
            while (!AtEnd() && IsHexDigit(Peek()))
                digits += Take();
            text += digits;
            const qulonglong value = digits.toULongLong(&ok, 16);
            if (!ok || digits.isEmpty() || value > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                Fail(token.Line, token.Column, QStringLiteral("Invalid number '%1'").arg(text));
            token.TokenKind = Token::Kind::Integer;
            token.Integer = negative ? -static_cast<qint64>(value) : static_cast<qint64>(value);
            token.Text = text;
            return token;
        }
        bool isFloat = false;
        // Collects digits, dots, exponent letters, and a sign directly after an exponent letter.
        // Any character other than a digit makes the number a float: "12" is an integer and
        // "1.5e-3" is a float.
        while (!AtEnd() && (Peek().isDigit() || Peek() == u'.' || Peek() == u'e' || Peek() == u'E'
                            || ((Peek() == u'-' || Peek() == u'+') && (text.endsWith(u'e') || text.endsWith(u'E'))))) {
            if (!Peek().isDigit())
                isFloat = true;
            text += Take();
        }
        token.Text = text;
        if (isFloat) {
            token.TokenKind = Token::Kind::Float;
            token.Float = text.toDouble(&ok);
        } else {
            token.TokenKind = Token::Kind::Integer;
            token.Integer = text.toLongLong(&ok);
        }
        // Malformed numbers fail here, such as "1e" or "5..", and so do decimal integers too large
        // for qint64.
        if (!ok)
            Fail(token.Line, token.Column, QStringLiteral("Invalid number '%1'").arg(text));
        return token;
    }

    // Quoted parts and #nnn character codes, side by side, make one string.
    Token String(Token& token)
    {
        token.TokenKind = Token::Kind::String;
        // Parts must touch with no blank between them. For example, 'ab'#65 reads as "abA".
        while (!AtEnd() && (Peek() == u'\'' || Peek() == u'#')) {
            if (Peek() == u'\'') {
                Take();
                while (true) {
                    // A quoted part cannot span lines, so a line break before the closing quote is
                    // an error.
                    if (AtEnd() || Peek() == u'\n')
                        Fail(token.Line, token.Column, QStringLiteral("String is not closed"));
                    const QChar c = Take();
                    if (c == u'\'') {
                        // A doubled quote inside the quotes stands for one quote character, so
                        // 'It''s' reads as "It's".
                        if (Peek() == u'\'') {
                            Take();
                            token.Text += u'\'';
                            continue;
                        }
                        break;
                    }
                    token.Text += c;
                }
            } else {
                // Kept so that an invalid code is reported at its '#'.
                const int line = FLine, column = FColumn;
                Take();
                QString digits;
                while (!AtEnd() && Peek().isDigit())
                    digits += Take();
                bool ok = false;
                // A '#' with no digits fails because toUInt rejects the empty string, and a code
                // beyond the last Unicode code point fails as well.
                const uint code = digits.toUInt(&ok);
                if (!ok || code > 0x10FFFF)
                    Fail(line, column, QStringLiteral("Invalid character code '#%1'").arg(digits));
                // Appends the code as one code point. A code above 0xFFFF becomes two UTF-16
                // units.
                token.Text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            }
        }
        return token;
    }

    const QString& FText;
    qsizetype FPos = 0;
    int FLine = 1;
    int FColumn = 1;
};

// Objects and lists are read by recursion, one call level for each level of nesting, so the nesting is
// bounded: the program's own description nests four objects deep and two lists deep, and a hundred
// levels stay far below what the call stack takes, with the sanitizers' larger frames too. Sets and
// binary data hold no nested values.
constexpr int kNestingLimit = 100;

// Holds exactly one token of lookahead in FToken. Each rule inspects FToken and calls Advance once
// it has used the token.
class Parser {
public:
    // Reads the first token so that Root can look at it straight away.
    explicit Parser(const QString& text) : FLexer(text) { Advance(); }

    // A description is exactly one object, and nothing but the end of the text may follow it.
    TDescriptionNode Root()
    {
        TDescriptionNode node = Object();
        if (FToken.TokenKind != Token::Kind::End)
            Fail(FToken.Line, FToken.Column, QStringLiteral("Expected end of text but found %1").arg(Describe(FToken)));
        return node;
    }

private:
    void Advance() { FToken = FLexer.Next(); }

    // Keywords are identifiers compared without case, so "OBJECT" and "End" both count. A string
    // 'end' does not.
    bool IsKeyword(const char* word) const
    {
        return FToken.TokenKind == Token::Kind::Identifier && FToken.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t symbol) const
    {
        return FToken.TokenKind == Token::Kind::Symbol && FToken.Text == QChar(symbol);
    }
    void ExpectSymbol(char16_t symbol)
    {
        if (!IsSymbol(symbol))
            Fail(FToken.Line, FToken.Column,
                 QStringLiteral("Expected '%1' but found %2").arg(QChar(symbol)).arg(Describe(FToken)));
        Advance();
    }
    // Component names, class names and set elements must be plain identifiers, so a dotted path
    // fails here.
    QString ExpectIdentifier(const char* what)
    {
        if (FToken.TokenKind != Token::Kind::Identifier || FToken.Text.contains(u'.'))
            Fail(FToken.Line, FToken.Column,
                 QStringLiteral("Expected %1 but found %2").arg(QLatin1String(what), Describe(FToken)));
        QString text = FToken.Text;
        Advance();
        return text;
    }

    // One level deeper for an object or a list that opens at the current token, until its end.
    class Nesting {
    public:
        Nesting(Parser& parser, const char* what) : FParser(parser)
        {
            if (FParser.FDepth == kNestingLimit)
                Fail(FParser.FToken.Line, FParser.FToken.Column,
                     QStringLiteral("%1 is nested deeper than %2 levels of objects and lists")
                         .arg(QLatin1String(what)).arg(kNestingLimit));
            ++FParser.FDepth;
        }
        ~Nesting() { --FParser.FDepth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& FParser;
    };

    // The syntax is "object Name: Class", then properties, then child objects, then "end". The
    // node's position is that of the 'object' keyword.
    TDescriptionNode Object()
    {
        if (!IsKeyword("object"))
            Fail(FToken.Line, FToken.Column, QStringLiteral("Expected 'object' but found %1").arg(Describe(FToken)));
        const Nesting nesting(*this, "Object");
        TDescriptionNode node;
        node.Line = FToken.Line;
        node.Column = FToken.Column;
        Advance();
        node.Name = ExpectIdentifier("a component name");
        ExpectSymbol(u':');
        node.ClassName = ExpectIdentifier("a class name");
        // Properties come before children. A property after a child object fails below as
        // "Expected 'end'". A property named end or object would end the property list.
        while (!IsKeyword("end") && !IsKeyword("object")) {
            if (FToken.TokenKind != Token::Kind::Identifier)
                Fail(FToken.Line, FToken.Column,
                     QStringLiteral("Expected a property name, 'object' or 'end' but found %1").arg(Describe(FToken)));
            TDescriptionProperty property;
            property.Name = FToken.Text;
            property.Line = FToken.Line;
            property.Column = FToken.Column;
            Advance();
            ExpectSymbol(u'=');
            // Only the property's value needs checking later. The name may be a dotted path, and
            // the Loader resolves it.
            property.Value = Value();
            node.Properties.push_back(std::move(property));
        }
        while (IsKeyword("object"))
            node.Children.push_back(Object());
        // The text ended, or something other than 'end' followed the last child.
        if (!IsKeyword("end"))
            Fail(FToken.Line, FToken.Column, QStringLiteral("Expected 'end' but found %1").arg(Describe(FToken)));
        Advance();
        return node;
    }

    TDescriptionValue Value()
    {
        // The value keeps the position of its first token, so that later type errors point at the
        // value and not at the property name.
        TDescriptionValue value;
        value.Line = FToken.Line;
        value.Column = FToken.Column;
        switch (FToken.TokenKind) {
        case Token::Kind::Integer:
            value.ValueKind = TDescriptionValue::Kind::Integer;
            value.Integer = FToken.Integer;
            Advance();
            return value;
        case Token::Kind::Float:
            value.ValueKind = TDescriptionValue::Kind::Float;
            value.Float = FToken.Float;
            Advance();
            return value;
        case Token::Kind::String:
            value.ValueKind = TDescriptionValue::Kind::String;
            value.Text = FToken.Text;
            Advance();
            // Long texts are written as parts joined with '+'.
            while (IsSymbol(u'+')) {
                Advance();
                if (FToken.TokenKind != Token::Kind::String)
                    Fail(FToken.Line, FToken.Column, QStringLiteral("Expected a string after '+' but found %1").arg(Describe(FToken)));
                value.Text += FToken.Text;
                Advance();
            }
            return value;
        case Token::Kind::Identifier:
            value.ValueKind = TDescriptionValue::Kind::Identifier;
            value.Text = FToken.Text;
            Advance();
            return value;
        case Token::Kind::Symbol:
            if (IsSymbol(u'['))
                return Set(value);
            if (IsSymbol(u'('))
                return List(value);
            if (IsSymbol(u'{')) {
                value.ValueKind = TDescriptionValue::Kind::Binary;
                // The lexer reads the raw digits itself and stops just past '}'. Advance then
                // fetches the token that follows.
                value.Binary = FLexer.Binary(value.Line, value.Column);
                Advance();
                return value;
            }
            break;
        default:
            break;
        }
        // Reached for End, and for a symbol that opens no value. Fail does not return, so the
        // function needs no return statement.
        Fail(FToken.Line, FToken.Column, QStringLiteral("Expected a value but found %1").arg(Describe(FToken)));
    }

    // Empty brackets "[]" give an empty set. A trailing comma such as "[a,]" fails, because an
    // identifier must follow every comma.
    TDescriptionValue Set(TDescriptionValue& value)
    {
        value.ValueKind = TDescriptionValue::Kind::Set;
        Advance();
        if (!IsSymbol(u']')) {
            value.Identifiers.append(ExpectIdentifier("a set element"));
            while (IsSymbol(u',')) {
                Advance();
                value.Identifiers.append(ExpectIdentifier("a set element"));
            }
        }
        ExpectSymbol(u']');
        return value;
    }

    // Items follow one another with no separators, for example ('a' 'b'). Each item can be any
    // value, including a nested list.
    TDescriptionValue List(TDescriptionValue& value)
    {
        const Nesting nesting(*this, "List");
        value.ValueKind = TDescriptionValue::Kind::List;
        Advance();
        while (!IsSymbol(u')')) {
            if (FToken.TokenKind == Token::Kind::End)
                Fail(value.Line, value.Column, QStringLiteral("List is not closed with ')'"));
            value.Items.push_back(Value());
        }
        Advance();
        return value;
    }

    Lexer FLexer;
    Token FToken;
    int FDepth = 0; // the objects and lists open at the current token
};

// ----- Applying it to components -----------------------------------------------------------------------

QHash<int, TEventBinder>& EventBinders()
{
    static QHash<int, TEventBinder> binders;
    return binders;
}

// Maps names to integers for integer properties, such as colours and character sets. Lookup is
// case-sensitive. RegisterIntegerIdentifier adds names later and replaces the value of a name
// already present.
QHash<QString, qint64>& IntegerIdentifiers()
{
    static QHash<QString, qint64> identifiers = [] {
        QHash<QString, qint64> table{
            {QStringLiteral("clBlack"), clBlack}, {QStringLiteral("clMaroon"), clMaroon},
            {QStringLiteral("clGreen"), clGreen}, {QStringLiteral("clOlive"), clOlive},
            {QStringLiteral("clNavy"), clNavy}, {QStringLiteral("clPurple"), clPurple},
            {QStringLiteral("clTeal"), clTeal}, {QStringLiteral("clGray"), clGray},
            {QStringLiteral("clSilver"), clSilver}, {QStringLiteral("clRed"), clRed},
            {QStringLiteral("clLime"), clLime}, {QStringLiteral("clYellow"), clYellow},
            {QStringLiteral("clBlue"), clBlue}, {QStringLiteral("clFuchsia"), clFuchsia},
            {QStringLiteral("clAqua"), clAqua}, {QStringLiteral("clWhite"), clWhite},
            {QStringLiteral("clNone"), clNone},
            {QStringLiteral("clScrollBar"), clScrollBar}, {QStringLiteral("clBackground"), clBackground},
            {QStringLiteral("clActiveCaption"), clActiveCaption}, {QStringLiteral("clInactiveCaption"), clInactiveCaption},
            {QStringLiteral("clMenu"), clMenu}, {QStringLiteral("clWindow"), clWindow},
            {QStringLiteral("clWindowFrame"), clWindowFrame}, {QStringLiteral("clMenuText"), clMenuText},
            {QStringLiteral("clWindowText"), clWindowText}, {QStringLiteral("clCaptionText"), clCaptionText},
            {QStringLiteral("clActiveBorder"), clActiveBorder}, {QStringLiteral("clInactiveBorder"), clInactiveBorder},
            {QStringLiteral("clAppWorkSpace"), clAppWorkSpace}, {QStringLiteral("clHighlight"), clHighlight},
            {QStringLiteral("clHighlightText"), clHighlightText}, {QStringLiteral("clBtnFace"), clBtnFace},
            {QStringLiteral("clBtnShadow"), clBtnShadow}, {QStringLiteral("clGrayText"), clGrayText},
            {QStringLiteral("clBtnText"), clBtnText}, {QStringLiteral("clInactiveCaptionText"), clInactiveCaptionText},
            {QStringLiteral("clBtnHighlight"), clBtnHighlight}, {QStringLiteral("cl3DDkShadow"), cl3DDkShadow},
            {QStringLiteral("cl3DLight"), cl3DLight}, {QStringLiteral("clInfoText"), clInfoText},
            {QStringLiteral("clInfoBk"), clInfoBk},
            {QStringLiteral("ANSI_CHARSET"), 0}, {QStringLiteral("DEFAULT_CHARSET"), 1},
            {QStringLiteral("SYMBOL_CHARSET"), 2}, {QStringLiteral("OEM_CHARSET"), 255},
        };
        return table;
    }();
    return identifiers;
}

// True only for a pointer to a QObject class that derives from TComponent. A type with no
// meta-object is never a component pointer.
bool IsComponentPointer(QMetaType type)
{
    return type.flags().testFlag(QMetaType::PointerToQObject) && type.metaObject()
           && type.metaObject()->inherits(&TComponent::staticMetaObject);
}

// A component reference that waits until every component of the description exists, so a property
// can name a component that is defined further down.
struct Fixup {
    TComponent* Component = nullptr; // whose property it is: Target itself, or the holder of a sub-property
    // The object whose property is written.
    QObject* Target = nullptr;
    QMetaProperty Property;
    // The name as written, with the identifier value's position for errors.
    QString ComponentName;
    int Line = 0;
    int Column = 0;
};

// Used once per read. FLoaded lists the components in creation order, root first. FFixups lists
// the references in description order.
class Loader {
public:
    explicit Loader(TComponent* root) : FRoot(root) {}

    void Read(const TDescriptionNode& node)
    {
        // Class names must match exactly, with case. This fails before anything is changed, so
        // there is nothing to undo.
        const QString rootClass = FRoot->ClassName();
        if (node.ClassName != rootClass)
            Fail(node.Line, node.Column,
                 QStringLiteral("The description is of class '%1', not '%2'").arg(node.ClassName, rootClass));
        // Every new component is owned by the root, so the components beyond this count are the
        // ones this read created.
        const int componentsBefore = FRoot->ComponentCount();
        try {
            FRoot->BeginLoading();
            FLoaded.push_back(FRoot);
            SetName(FRoot, node);
            ApplyProperties(FRoot, node);
            // References are resolved only after every child exists. Loaded comes last, once every
            // property and reference has been written, and it follows creation order.
            for (const TDescriptionNode& child : node.Children)
                CreateComponent(FRoot, child);
            ResolveFixups();
            for (TComponent* component : FLoaded)
                component->Loaded();
        } catch (...) {
            // Undoes the partial tree, then rethrows the same error.
            Discard(componentsBefore);
            throw;
        }
    }

private:
    // A description that fails halfway leaves no half-built tree behind: the root's references to the
    // components this read created are cleared, those components are destroyed, newest first (a child
    // before its parent), and the root is no longer loading. Values the root itself was given stay.
    void Discard(int componentsBefore)
    {
        // Sets each published field that this read filled back to a null pointer of the field's
        // own type.
        for (const QMetaProperty& field : FPublishedFields) {
            QObject* none = nullptr;
            field.write(FRoot, QVariant(field.metaType(), &none));
        }
        // Only fixups up to FResolvedFixups were ever written, and they are walked newest first.
        // Only references held by the root or its sub-objects are cleared, because the other
        // holders are about to be deleted.
        for (size_t i = FResolvedFixups; i-- > 0;) {
            const Fixup& fixup = FFixups[i];
            if (fixup.Component != FRoot)
                continue;
            QObject* none = nullptr;
            fixup.Property.write(fixup.Target, QVariant(fixup.Property.metaType(), &none));
        }
        // Deletes the newest owned component until the count is back where the read began. The
        // loop relies on each deletion taking the component out of the root's list.
        while (FRoot->ComponentCount() > componentsBefore)
            delete FRoot->Components(FRoot->ComponentCount() - 1);
        // Only the loading state ends: the root's own end-of-loading work is for a complete tree.
        FRoot->TComponent::Loaded();
    }

    void SetName(TComponent* component, const TDescriptionNode& node)
    {
        // Whatever SetName rejects becomes a read error at the node's position.
        try {
            component->SetName(node.Name);
        } catch (const Exception& error) {
            Fail(node.Line, node.Column, error.Message());
        }
    }

    // The class of a node: a registered one, or the type of the root's published reference of that name.
    TComponentFactory FactoryFor(const TDescriptionNode& node) const
    {
        // The class must be registered under exactly this name. An unknown name fails, and Fail
        // does not return.
        if (TComponentFactory factory = FindComponentClass(node.ClassName))
            return factory;
        Fail(node.Line, node.Column, QStringLiteral("Unknown class '%1'").arg(node.ClassName));
    }

    // Every component is owned by the root, whatever its nesting, and the enclosing component is
    // its parent component. Loading begins before anything is set. The name comes before the
    // published reference, which is found by that name. The children are created depth first, so
    // FLoaded ends up in pre-order.
    void CreateComponent(TComponent* parent, const TDescriptionNode& node)
    {
        TComponent* component = FactoryFor(node)(FRoot);
        component->BeginLoading();
        FLoaded.push_back(component);
        SetName(component, node);
        PublishReference(component, node);
        component->SetParentComponent(parent);
        ApplyProperties(component, node);
        for (const TDescriptionNode& child : node.Children)
            CreateComponent(component, child);
    }

    // The root's published field of the component's name refers to the component.
    void PublishReference(TComponent* component, const TDescriptionNode& node)
    {
        const QMetaObject* rootMeta = FRoot->metaObject();
        // A root with no property of this name, or with one that is not a component pointer, is
        // left as it is.
        const int index = rootMeta->indexOfProperty(node.Name.toLatin1().constData());
        if (index < 0)
            return;
        const QMetaProperty property = rootMeta->property(index);
        if (!IsComponentPointer(property.metaType()))
            return;
        // The field's class must be the component's class or a base of it.
        if (!component->metaObject()->inherits(property.metaType().metaObject()))
            Fail(node.Line, node.Column,
                 QStringLiteral("Field '%1' of '%2' needs a %3, but '%1' is a %4")
                     .arg(node.Name, FRoot->ClassName(), QLatin1String(property.metaType().metaObject()->className()),
                          node.ClassName));
        QObject* pointer = component;
        property.write(FRoot, QVariant(property.metaType(), &pointer));
        // Remembered so that Discard can clear the field if the read fails later.
        FPublishedFields.push_back(property);
    }

    void ApplyProperties(TComponent* component, const TDescriptionNode& node)
    {
        for (const TDescriptionProperty& property : node.Properties)
            ApplyProperty(component, property);
    }

    void ApplyProperty(TComponent* component, const TDescriptionProperty& entry)
    {
        QObject* target = component;
        // For "Font.Color", Font is read from the component as a QObject pointer, and Color is
        // written on the object it points to. Every step but the last must be a QObject pointer
        // property that holds a non-null object.
        const QStringList path = entry.Name.split(u'.');
        for (qsizetype i = 0; i + 1 < path.size(); ++i) {
            const QMetaProperty holder = FindProperty(target, path[i], entry);
            QObject* sub = holder.metaType().flags().testFlag(QMetaType::PointerToQObject)
                               ? holder.read(target).value<QObject*>()
                               : nullptr;
            if (!sub)
                Fail(entry.Line, entry.Column,
                     QStringLiteral("Property '%1' of '%2' has no sub-properties").arg(path[i], ClassOf(target)));
            target = sub;
        }
        const QMetaProperty property = FindProperty(target, path.last(), entry);
        if (!property.isWritable())
            Fail(entry.Line, entry.Column,
                 QStringLiteral("Property '%1' of '%2' is read-only").arg(path.last(), ClassOf(target)));
        // References are not written now but queued as fixups, because the named component may not
        // exist yet.
        if (IsComponentPointer(property.metaType())) {
            if (entry.Value.ValueKind != TDescriptionValue::Kind::Identifier)
                WrongKind(entry, target, QStringLiteral("a component name"));
            FFixups.push_back(Fixup{component, target, property, entry.Value.Text, entry.Value.Line, entry.Value.Column});
            return;
        }
        // Every other kind of value is converted and written at once.
        Write(target, property, Convert(target, property, entry), entry);
    }

    static QString ClassOf(const QObject* object) { return QString::fromLatin1(object->metaObject()->className()); }

    QMetaProperty FindProperty(QObject* target, const QString& name, const TDescriptionProperty& entry) const
    {
        // Only declared properties count: an unknown name is an error, never a new dynamic property.
        const int index = target->metaObject()->indexOfProperty(name.toLatin1().constData());
        if (index < 0)
            Fail(entry.Line, entry.Column, QStringLiteral("Class '%1' has no property '%2'").arg(ClassOf(target), name));
        return target->metaObject()->property(index);
    }

    // Anchored at the value's position, with the property written exactly as it appears in the
    // description, dotted path included.
    [[noreturn]] void BadValue(const TDescriptionProperty& entry, QObject* target, const QString& why) const
    {
        Fail(entry.Value.Line, entry.Value.Column,
             QStringLiteral("Invalid value for property '%1' of '%2': %3").arg(entry.Name, ClassOf(target), why));
    }

    // A value of the wrong kind: the message says what was expected and what the description holds.
    [[noreturn]] void WrongKind(const TDescriptionProperty& entry, QObject* target, const QString& expected) const
    {
        BadValue(entry, target, QStringLiteral("%1 is expected but found %2").arg(expected, DescribeValue(entry.Value)));
    }

    QVariant Convert(QObject* target, const QMetaProperty& property, const TDescriptionProperty& entry)
    {
        const TDescriptionValue& value = entry.Value;
        const QMetaType type = property.metaType();
        using Kind = TDescriptionValue::Kind;

        // Checked first: a type registered as an event takes a handler name. The binder gets the
        // root and the name, and an empty result means the root has no such handler.
        if (auto binder = EventBinders().constFind(type.id()); binder != EventBinders().constEnd()) {
            if (value.ValueKind != Kind::Identifier)
                WrongKind(entry, target, QStringLiteral("a handler name"));
            std::optional<QVariant> event = (*binder)(FRoot, value.Text.toLatin1());
            if (!event)
                Fail(value.Line, value.Column,
                     QStringLiteral("Class '%1' has no handler '%2' for event '%3'")
                         .arg(FRoot->ClassName(), value.Text, QString::fromLatin1(property.name())));
            return *event;
        }
        // Each set element names a flag, and the flags are ORed together. An empty set gives 0,
        // and an unknown element fails.
        if (property.isFlagType()) {
            if (value.ValueKind != Kind::Set)
                WrongKind(entry, target, QStringLiteral("a set"));
            int bits = 0;
            const QMetaEnum flags = property.enumerator();
            for (const QString& name : value.Identifiers) {
                bool ok = false;
                const int bit = flags.keyToValue(name.toLatin1().constData(), &ok);
                if (!ok)
                    BadValue(entry, target, QStringLiteral("'%1' is not an element of %2").arg(name, QLatin1String(flags.name())));
                bits |= bit;
            }
            return QVariant(type, &bits);
        }
        if (property.isEnumType()) {
            if (value.ValueKind != Kind::Identifier)
                WrongKind(entry, target, QStringLiteral("an identifier"));
            bool ok = false;
            const QMetaEnum enumeration = property.enumerator();
            int number = enumeration.keyToValue(value.Text.toLatin1().constData(), &ok);
            if (!ok)
                BadValue(entry, target, QStringLiteral("'%1' is not a value of %2").arg(value.Text, QLatin1String(enumeration.name())));
            return QVariant(type, &number);
        }
        switch (type.id()) {
        // Only the identifiers True and False are accepted, in any case. WrongKind does not
        // return, so control never falls into the next case.
        case QMetaType::Bool:
            if (value.ValueKind == Kind::Identifier) {
                if (value.Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    return QVariant(true);
                if (value.Text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    return QVariant(false);
            }
            WrongKind(entry, target, QStringLiteral("True or False"));
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong: {
            qint64 number = 0;
            if (value.ValueKind == Kind::Integer) {
                number = value.Integer;
            } else if (value.ValueKind == Kind::Identifier && IntegerIdentifiers().contains(value.Text)) {
                number = IntegerIdentifiers().value(value.Text);
            } else {
                WrongKind(entry, target, QStringLiteral("an integer"));
            }
            return CheckedInteger(entry, target, type, number);
        }
        case QMetaType::Double:
        case QMetaType::Float:
            // An integer literal is accepted for a floating-point property and widened to double.
            if (value.ValueKind == Kind::Integer)
                return QVariant(static_cast<double>(value.Integer));
            if (value.ValueKind == Kind::Float)
                return QVariant(value.Float);
            WrongKind(entry, target, QStringLiteral("a number"));
        case QMetaType::QString:
            if (value.ValueKind != Kind::String)
                WrongKind(entry, target, QStringLiteral("a string"));
            return QVariant(value.Text);
        case QMetaType::QStringList: {
            if (value.ValueKind != Kind::List)
                WrongKind(entry, target, QStringLiteral("a list of strings"));
            QStringList items;
            // The error names the position of the offending item and not that of the list.
            for (const TDescriptionValue& item : value.Items) {
                if (item.ValueKind != Kind::String)
                    Fail(item.Line, item.Column,
                         QStringLiteral("Invalid value for property '%1' of '%2': a list of strings is expected but found %3")
                             .arg(entry.Name, ClassOf(target), DescribeValue(item)));
                items.append(item.Text);
            }
            return QVariant(items);
        }
        case QMetaType::QByteArray:
            if (value.ValueKind != Kind::Binary)
                WrongKind(entry, target, QStringLiteral("binary data"));
            return QVariant(value.Binary);
        default:
            break;
        }
        // Reached for any property type that none of the cases above handles.
        BadValue(entry, target, QStringLiteral("properties of type %1 cannot be stored").arg(QLatin1String(type.name())));
    }

    QVariant CheckedInteger(const TDescriptionProperty& entry, QObject* target, QMetaType type, qint64 number) const
    {
        // Bounds for each type. Int falls to the default range below.
        qint64 low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
        switch (type.id()) {
        case QMetaType::UInt: low = 0; high = std::numeric_limits<uint>::max(); break;
        case QMetaType::UChar: low = 0; high = 255; break;
        case QMetaType::Short: low = -32768; high = 32767; break;
        case QMetaType::UShort: low = 0; high = 65535; break;
        case QMetaType::LongLong: low = std::numeric_limits<qint64>::min(); high = std::numeric_limits<qint64>::max(); break;
        default:
            // Colours and other 32-bit values are written unsigned as often as signed.
            low = std::numeric_limits<int>::min();
            // Int accepts -2147483648 to 4294967295. A value above the signed range keeps its
            // bits, so $FFFFFFFF is stored as -1.
            high = std::numeric_limits<uint>::max();
            break;
        }
        // For LongLong the bounds are the whole range of the parsed value, so this check never
        // fails.
        if (number < low || number > high)
            BadValue(entry, target, QStringLiteral("%1 is out of range").arg(number));
        switch (type.id()) {
        case QMetaType::UInt: return QVariant(static_cast<uint>(number));
        case QMetaType::UChar: return QVariant::fromValue(static_cast<uchar>(number));
        case QMetaType::Short: return QVariant::fromValue(static_cast<short>(number));
        case QMetaType::UShort: return QVariant::fromValue(static_cast<ushort>(number));
        case QMetaType::LongLong: return QVariant(number);
        // The value is reduced to 32 bits first, which is how 4294967295 becomes -1.
        default: return QVariant(static_cast<int>(static_cast<uint32_t>(number)));
        }
    }

    void Write(QObject* target, const QMetaProperty& property, const QVariant& value, const TDescriptionProperty& entry)
    {
        bool written = false;
        // Exceptions thrown by a property's setter become read errors at the value's position,
        // whether they are platform exceptions or standard ones.
        try {
            written = property.write(target, value);
        } catch (const Exception& error) {
            BadValue(entry, target, error.Message());
        } catch (const std::exception& error) {
            BadValue(entry, target, QString::fromUtf8(error.what()));
        }
        // QMetaProperty::write returns false when the value does not fit the property. That
        // becomes a read error too.
        if (!written)
            BadValue(entry, target, QStringLiteral("the value does not fit the property"));
    }

    void ResolveFixups()
    {
        for (const Fixup& fixup : FFixups) {
            // The root's own name is tried first, without case, so a property can refer to the
            // root. Every other name is looked up through FindComponent.
            TComponent* component = fixup.ComponentName.compare(FRoot->Name(), Qt::CaseInsensitive) == 0
                                        ? FRoot
                                        : FRoot->FindComponent(fixup.ComponentName);
            if (!component)
                Fail(fixup.Line, fixup.Column,
                     QStringLiteral("Unresolved reference '%1' in property '%2' of '%3'")
                         .arg(fixup.ComponentName, QString::fromLatin1(fixup.Property.name()), ClassOf(fixup.Target)));
            const QMetaObject* wanted = fixup.Property.metaType().metaObject();
            // The named component must be of the property's class or a class derived from it.
            if (!component->metaObject()->inherits(wanted))
                Fail(fixup.Line, fixup.Column,
                     QStringLiteral("Property '%1' of '%2' needs a %3, but '%4' is a %5")
                         .arg(QString::fromLatin1(fixup.Property.name()), ClassOf(fixup.Target),
                              QLatin1String(wanted->className()), fixup.ComponentName, component->ClassName()));
            QObject* pointer = component;
            bool written = false;
            try {
                written = fixup.Property.write(fixup.Target, QVariant(fixup.Property.metaType(), &pointer));
            } catch (const Exception& error) {
                Fail(fixup.Line, fixup.Column, error.Message());
            }
            if (!written)
                Fail(fixup.Line, fixup.Column,
                     QStringLiteral("Reference '%1' does not fit property '%2'")
                         .arg(fixup.ComponentName, QString::fromLatin1(fixup.Property.name())));
            // Counts the writes that succeeded, so that Discard clears exactly these fixups, which
            // are the first FResolvedFixups entries.
            ++FResolvedFixups;
        }
    }

    TComponent* FRoot;
    // Components in creation order. Each gets Loaded once the whole tree is complete.
    std::vector<TComponent*> FLoaded;
    std::vector<Fixup> FFixups;
    size_t FResolvedFixups = 0;
    // Root fields that this read pointed at new components, which are cleared if the read fails.
    std::vector<QMetaProperty> FPublishedFields;
};

// Evaluated during this file's static initialisation. The && chain stops at the first call that
// returns false.
[[maybe_unused]] const bool PlatformEventsRegistered = RegisterEventType<TNotifyEvent>()
                                                       && RegisterEventType<TMouseEvent>()
                                                       && RegisterEventType<TMouseMoveEvent>()
                                                       && RegisterEventType<TCanResizeEvent>()
                                                       && RegisterEventType<TConstrainedResizeEvent>()
                                                       && RegisterEventType<TCloseEvent>();
} // namespace

// Parses only and touches no component. It throws EReadError on the first error in the text.
TDescriptionNode ParseDescription(const QString& text)
{
    Parser parser(text);
    return parser.Root();
}

void ReadComponentDescription(const QString& text, TComponent* root)
{
    // The whole text is parsed before any component is touched, so a syntax error leaves the root
    // unchanged.
    ReadComponentDescription(ParseDescription(text), root);
}

// Throws EReadError if the tree does not fit the root's classes and properties. By then every
// component this read created has been destroyed.
void ReadComponentDescription(const TDescriptionNode& node, TComponent* root)
{
    Loader loader(root);
    loader.Read(node);
}

void RegisterEventBinder(QMetaType eventType, TEventBinder binder)
{
    // A second binder for the same event type replaces the first. It affects only the reads that
    // come after it.
    EventBinders().insert(eventType.id(), std::move(binder));
}

void RegisterIntegerIdentifier(const QString& name, qint64 value)
{
    // Replaces the value of a name already registered. Names are matched case-sensitively.
    IntegerIdentifiers().insert(name, value);
}
