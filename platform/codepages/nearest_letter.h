// The plain letter nearest to an accented or Greek one, for names and
// conversions that have no exact form.
#pragma once

namespace codepages {

// The ASCII letter nearest to a Latin or Greek letter ('é' gives 'e',
// 'Σ' gives 'S'), the letter itself for ASCII letters, or 0.
char nearest_ascii_letter(unsigned cp);

// The same, and for the letters of Latin Extended-A too ('ā' gives 'a',
// 'Č' gives 'C'): for text from other programs. nearest_ascii_letter stays
// as it is, since DOS aliases of file names are made with it.
char plain_letter(unsigned cp);

}  // namespace codepages
