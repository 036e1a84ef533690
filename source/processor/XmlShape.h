#pragma once

/** True when the UTF-8 text is a plain XML document, as the framework's writer produces it,
    whose elements nest at most maxDepth deep: no document type (whose entities the framework's
    reader would expand), no '<' inside attribute values, every entity closed by ';'.

    The framework's reader recurses once per level of nesting, so a saved state built to nest
    without end would exhaust the stack of whatever thread the host restores it on; such a
    document, and anything this check cannot vouch for, is to be treated as unreadable. Only the
    shape up to the end of the outermost element is checked, as that is all the reader reads.
    Processing instructions are allowed only before the outermost element: inside one, followed
    by text, they send the framework's reader into an endless loop. */
bool isPlainXmlWithinDepth (const char* utf8, int maxDepth) noexcept;
