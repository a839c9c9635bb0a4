import { afterEach, describe, expect, it, vi } from 'vitest';

import { answerWindowClose, askBeforeWindowClose, beforeWindowClose } from './windowClose';

describe('the question the window asks before it closes', () => {
  const removals: (() => void)[] = [];
  const hook = (answer: () => Promise<boolean>) => removals.push(beforeWindowClose(answer));
  afterEach(() => {
    removals.splice(0).forEach((remove) => remove());
    vi.restoreAllMocks();
  });

  it.each([
    ['no part of the page holds anything', [], true],
    ['every part has stored what it holds', [true, true], true],
    ['one part could not store what it holds', [true, false], false],
  ])('lets the window close when %s: %s', async (_name, answers, closes) => {
    answers.forEach((answer) => hook(() => Promise.resolve(answer)));
    expect(await askBeforeWindowClose()).toBe(closes);
  });

  it('asks no part that has gone', async () => {
    const gone = vi.fn(() => Promise.resolve(false));
    beforeWindowClose(gone)();
    expect(await askBeforeWindowClose()).toBe(true);
    expect(gone).not.toHaveBeenCalled();
  });

  it('does not keep the window open for a part that fails to answer', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    hook(() => Promise.reject(new Error('broken')));
    expect(await askBeforeWindowClose()).toBe(true);
  });

  it('is what the window shell calls', () => {
    answerWindowClose();
    expect(window.fennmoorBeforeClose).toBe(askBeforeWindowClose);
  });
});
