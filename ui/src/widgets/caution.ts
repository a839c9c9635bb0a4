// The yellow of "soon" and "aging" marks. The classic yellow-600 text is 2.9 : 1 on a white card
// and yellow-700 3.3 : 1 on a dark one: the text takes a darker yellow in the light scheme and a
// lighter one in the dark scheme, the border keeps the mark's yellow.
export const cautionText = 'text-yellow-800 dark:text-yellow-400';
export const cautionBadge = `border-yellow-500 ${cautionText}`;
