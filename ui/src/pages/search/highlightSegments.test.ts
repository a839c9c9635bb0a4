import { describe, expect, it } from 'vitest';

import { highlightSegments } from './highlightSegments';

const plain = (text: string) => ({ text, marked: false });
const marked = (text: string) => ({ text, marked: true });

describe('highlightSegments', () => {
  it.each([
    ['no snippet', null, undefined],
    ['an empty snippet', '', undefined],
    ['a snippet without marks', 'beds were mulched', [plain('beds were mulched')]],
    ['one marked word between plain words', 'tried <<no-till>> beds', [plain('tried '), marked('no-till'), plain(' beds')]],
    ['an opening mark without its closing one', 'tried <<no-till beds', [plain('tried '), marked('no-till beds')]],
    ['two marked words side by side', '<<a>><<b>>', [marked('a'), marked('b')]],
    ['an empty marked run', 'x <<>> y', [plain('x '), marked(''), plain(' y')]],
    ['a closing mark before any opening one', 'a >> b', [plain('a >> b')]],
    ['a mark at the very end', 'end <<', [plain('end '), marked('')]],
  ])('splits %s', (_, snippet, expected) => {
    expect(highlightSegments(snippet)).toEqual(expected);
  });
});
