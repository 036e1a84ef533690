/*
 * Checks the shape of XML text without building a tree, so that depth and odd constructs are
 * caught before a recursive reader meets them. One pointer moves forward through null-terminated
 * text. read() skips the prolog, then looks at what stands at the pointer (text, a closing tag, a
 * comment, CDATA or an opening tag), hands it to the matching method and keeps count of open
 * elements. Those methods leave the pointer just past what they accepted, and a false from one of
 * them refuses the whole document.
 */
#include "processor/XmlShape.h"

#include <cstring>

namespace
{
    /** Walks the text once, without recursion. Each step either moves on or gives up. */
    class ShapeReader
    {
    public:
        explicit ShapeReader (const char* text) noexcept : p (text) {}

        bool read (int maxDepth) noexcept
        {
            // The outermost element must come next, which turns away a document type, since '!' is
            // not a name character. Reading p[1] stays within the text because p[0] is known not
            // to be the terminator.
            if (! skipProlog() || p[0] != '<' || ! isNameChar (p[1]))
                return false;

            // Counts the elements now open: "<a><b/></a>" takes it to 1, leaves it there for b,
            // and brings it back to 0.
            int depth = 0;

            for (;;)
            {
                // Running out of text here means the outermost element was never closed.
                if (*p == '\0')
                    return false;

                if (*p != '<')
                {
                    if (! skipText())
                        return false;

                    continue;
                }

                if (startsWith ("</"))
                {
                    if (! skipCloseTag())
                        return false;

                    // The count cannot go below zero, as the first tag met is an opening one and
                    // the walk ends once it is back at 0. Names are not compared, so this check
                    // does not tell "<a></b>" from "<a></a>".
                    if (--depth == 0)
                        return true;
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipPast ("<!--", "-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    if (! skipPast ("<![CDATA[", "]]>"))
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    // Inside an element the reader loops for ever on a processing instruction
                    // followed by text; only the prolog may hold one.
                    return false;
                }
                else
                {
                    // Other forms starting with "<!" also arrive here, and readOpenTag() refuses
                    // them for want of a name.
                    bool selfClosing = false;

                    if (! readOpenTag (selfClosing))
                        return false;

                    // With maxDepth 2, "<a><b><c>" is refused at the third tag.
                    if (! selfClosing && ++depth > maxDepth)
                        return false;

                    // A self-closing outermost element is the whole document.
                    if (selfClosing && depth == 0)
                        return true;
                }
            }
        }

    private:
        bool startsWith (const char* text) const noexcept
        {
            // strncmp stops at the terminator, so a match tried near the end of the text does not
            // read beyond it.
            return std::strncmp (p, text, std::strlen (text)) == 0;
        }

        /** Steps over an opener and on past its end; the end is looked for only after the
            opener, as the reader looks for it, so "<!-->" opens a comment and does not close one. */
        bool skipPast (const char* opener, const char* end) noexcept
        {
            // Callers have already matched the opener, so this step cannot jump over the
            // terminator.
            p += std::strlen (opener);
            const auto* found = std::strstr (p, end);

            if (found == nullptr)
                return false;

            p = found + std::strlen (end);
            return true;
        }

        static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

        // Letters, digits and "_-:." as the reader takes them; bytes of multi-byte characters
        // count too, which at worst lets through a name the reader stops at earlier.
        static bool isNameChar (char c) noexcept
        {
            // Plain char may be signed, in which case bytes from 0x80 up would be negative and
            // fail the last comparison.
            const auto u = (unsigned char) c;
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || u == '_' || u == '-' || u == ':' || u == '.' || u >= 0x80;
        }

        static bool isEntityChar (char c) noexcept
        {
            const auto u = (unsigned char) c;
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '#';
        }

        void skipSpace() noexcept
        {
            while (isSpace (*p))
                ++p;
        }

        bool skipName() noexcept
        {
            const auto* start = p;

            while (isNameChar (*p))
                ++p;

            return p != start;
        }

        /** "&name;" with nothing but letters, digits and '#' before the ';'. */
        bool skipEntity() noexcept
        {
            ++p;
            const auto* start = p;

            while (isEntityChar (*p))
                ++p;

            // Refuses "&;" for its empty name and "&amp" when no ';' follows; "&#38;" passes. The
            // name itself is not looked up.
            if (p == start || *p != ';')
                return false;

            ++p;
            return true;
        }

        /** Whitespace, comments and processing instructions (the header among them) before the
            outermost element. */
        bool skipProlog() noexcept
        {
            for (;;)
            {
                skipSpace();

                if (startsWith ("<?"))
                {
                    if (! skipPast ("<?", "?>"))
                        return false;
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipPast ("<!--", "-->"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        bool skipText() noexcept
        {
            // Stopping at the terminator still returns true; read() then meets it and refuses the
            // document.
            while (*p != '<' && *p != '\0')
            {
                if (*p == '&')
                {
                    if (! skipEntity())
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            return true;
        }

        bool skipQuotedValue() noexcept
        {
            // Only the same quote ends the value, so "it's" in double quotes is read whole.
            const auto quote = *p++;

            while (*p != quote)
            {
                // The terminator test stops an unclosed value at the end of the text.
                if (*p == '\0' || *p == '<')
                    return false;

                if (*p == '&')
                {
                    if (! skipEntity())
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            ++p;
            return true;
        }

        bool readOpenTag (bool& selfClosing) noexcept
        {
            ++p;

            if (! skipName())
                return false;

            for (;;)
            {
                skipSpace();

                if (startsWith ("/>"))
                {
                    p += 2;
                    selfClosing = true;
                    return true;
                }

                if (*p == '>')
                {
                    ++p;
                    selfClosing = false;
                    return true;
                }

                // A lone '/' or the end of the text is neither a tag end nor a name, so it fails
                // here. Each further round uses up at least one name character, which is why the
                // loop must end.
                if (! skipName())
                    return false;

                skipSpace();

                if (*p != '=')
                    return false;

                ++p;
                skipSpace();

                if ((*p != '"' && *p != '\'') || ! skipQuotedValue())
                    return false;
            }
        }

        bool skipCloseTag() noexcept
        {
            p += 2;

            if (! skipName())
                return false;

            // Space may stand before the '>', but nothing else may.
            skipSpace();

            if (*p != '>')
                return false;

            ++p;
            return true;
        }

        // The next byte to look at. The text belongs to the caller and must outlive the reader.
        const char* p;
    };
}

bool isPlainXmlWithinDepth (const char* utf8, int maxDepth) noexcept
{
    // The null test has to come first, as the reader looks at the text straight away.
    return utf8 != nullptr && ShapeReader (utf8).read (maxDepth);
}
