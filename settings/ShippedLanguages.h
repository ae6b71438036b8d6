#pragma once
// The language files shipped in the installation folder's lang folder are
// offered by the language boxes, which look only in the user folder's: the
// start copies each one the user folder lacks. A file the user already has
// is never replaced.

// Copies the missing *.vekl files; returns how many were copied. A file
// that cannot be copied is skipped: the boxes then just do not offer it.
int copyShippedLanguages();
