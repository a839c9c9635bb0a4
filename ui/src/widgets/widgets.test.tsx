import { fireEvent, render, screen } from '@testing-library/react';
import { createRef, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { mergeClassNames } from '../lib/classNames';
import { toIsoDate } from '../lib/dates';
import { Button } from './Button';
import { Card, CardContent, CardDescription, CardFooter, CardHeader, CardTitle } from './Card';
import { ErrorLine } from './ErrorLine';
import { FieldLabel } from './FieldLabel';
import { FormDialog } from './FormDialog';
import { Input, Select, Textarea } from './fields';
import { Modal } from './Modal';

describe('mergeClassNames', () => {
  it.each([
    [['px-2', 'py-1'], 'px-2 py-1'],
    [['h-9', 'h-12'], 'h-12'],
    [['text-sm text-muted-foreground', 'text-destructive'], 'text-sm text-destructive'],
    [['p-6', { 'pt-0': true, hidden: false }], 'p-6 pt-0'],
    [['rounded-md', ['border', null, undefined, false]], 'rounded-md border'],
  ])('%j gives "%s"', (parts, expected) => {
    expect(mergeClassNames(...parts)).toBe(expected);
  });
});

describe('toIsoDate', () => {
  const zone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = zone;
  });

  it.each(['UTC', 'America/Los_Angeles', 'Pacific/Auckland', 'Asia/Kolkata'])(
    'gives the local calendar day just after midnight in %s',
    (tz) => {
      process.env.TZ = tz;
      expect(toIsoDate(new Date(2026, 2, 1, 0, 30))).toBe('2026-03-01');
      expect(toIsoDate(new Date(2026, 11, 31, 23, 59))).toBe('2026-12-31');
    },
  );

  it('writes a four-digit year', () => {
    expect(toIsoDate(new Date(987, 0, 5))).toBe('0987-01-05');
  });

  it('throws for an invalid date', () => {
    expect(() => toIsoDate(new Date('not a date'))).toThrow(RangeError);
  });
});

describe('components', () => {
  it.each([
    [Card, 'Card'],
    [CardHeader, 'CardHeader'],
    [CardTitle, 'CardTitle'],
    [CardDescription, 'CardDescription'],
    [CardContent, 'CardContent'],
    [CardFooter, 'CardFooter'],
    [Button, 'Button'],
    [Input, 'Input'],
    [Textarea, 'Textarea'],
    [Select, 'Select'],
  ])('keeps the display name %s in a minified build', (component, name) => {
    expect(component.displayName).toBe(name);
  });

  it('lets an extra class replace the height of an Input instead of adding one', () => {
    render(<Input aria-label="name" className="h-12" />);
    const classes = screen.getByLabelText('name').className.split(' ');
    expect(classes).toContain('h-12');
    expect(classes).not.toContain('h-9');
    expect(screen.getByLabelText('name')).toHaveProperty('type', 'text');
  });

  it('passes other properties and the reference on to the element', () => {
    const ref = createRef<HTMLButtonElement>();
    render(
      <Button ref={ref} variant="outline" size="sm" data-kind="x" disabled>
        Save
      </Button>,
    );
    expect(ref.current).toBe(screen.getByRole('button', { name: 'Save' }));
    expect(ref.current?.dataset.kind).toBe('x');
    expect(ref.current?.disabled).toBe(true);
  });

  it('submits the surrounding form from a Button without a type', () => {
    const submit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    render(
      <form onSubmit={submit}>
        <Button>Save</Button>
      </form>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(submit).toHaveBeenCalledTimes(1);
  });

  it('focuses the control when its FieldLabel caption is clicked', () => {
    render(
      <FieldLabel label="Farm name">
        <Input />
      </FieldLabel>,
    );
    expect(screen.getByLabelText('Farm name').tagName).toBe('INPUT');
  });

  it.each([
    ['a number and its value', <Input type="number" value="0" readOnly />, 'spinbutton'],
    ['a text and its placeholder', <Input placeholder="What was this for?" />, 'textbox'],
    [
      'a drop-down and its choice',
      <Select value="b" onChange={() => {}}>
        <option value="b">Bed</option>
      </Select>,
      'combobox',
    ],
  ])('names %s by the FieldLabel caption alone', (_what, control, role) => {
    // WebKit names a control by the text of a label around it together with the control's value
    // or placeholder ("Amount ($) 0"); a name taken from the caption element is the caption alone.
    render(<FieldLabel label="Amount ($)">{control}</FieldLabel>);
    const named = screen.getByRole(role, { name: 'Amount ($)' });
    expect(document.getElementById(named.getAttribute('aria-labelledby') ?? '')?.textContent).toBe('Amount ($)');
  });
});

describe('Modal', () => {
  function renderModal(open = true) {
    const onClose = vi.fn();
    render(
      <Modal open={open} onClose={onClose} title="Edit bed" description="Beds are rectangles" footer={<Button>Done</Button>}>
        <p>Body</p>
      </Modal>,
    );
    return onClose;
  }

  it('renders nothing while closed', () => {
    renderModal(false);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('is a modal dialog labelled by its title', () => {
    renderModal();
    const dialog = screen.getByRole('dialog', { name: 'Edit bed' });
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(screen.getByText('Beds are rectangles')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Done' })).toBeTruthy();
  });

  it.each([
    ['Escape anywhere in the window', () => fireEvent.keyDown(document.body, { key: 'Escape' }), 1],
    ['another key', () => fireEvent.keyDown(document.body, { key: 'Enter' }), 0],
    ['a press on the dimmed layer', () => fireEvent.mouseDown(screen.getByRole('dialog')), 1],
    ['a press inside the panel', () => fireEvent.mouseDown(screen.getByText('Body')), 0],
    ['a press inside the panel released over the layer', () => {
      fireEvent.mouseDown(screen.getByText('Body'));
      fireEvent.mouseUp(screen.getByRole('dialog'));
      fireEvent.click(screen.getByRole('dialog'));
    }, 0],
    ['the close button', () => fireEvent.click(screen.getByRole('button', { name: 'Close' })), 1],
  ])('%s asks the page to close it %i time(s)', (_, act, times) => {
    const onClose = renderModal();
    act();
    expect(onClose).toHaveBeenCalledTimes(times);
    expect(screen.getByRole('dialog')).toBeTruthy();
  });
});

describe('Modal focus', () => {
  function Opener({ withField = true }: { withField?: boolean }) {
    const [open, setOpen] = useState(false);
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          Open
        </button>
        <button type="button">Behind</button>
        <Modal open={open} onClose={() => setOpen(false)} title="Edit bed" footer={<Button>Done</Button>}>
          {withField ? <input aria-label="Name" /> : <p>Nothing to type</p>}
        </Modal>
      </>
    );
  }

  function openFromItsButton(withField = true) {
    render(<Opener withField={withField} />);
    const opener = screen.getByRole('button', { name: 'Open' });
    opener.focus();
    fireEvent.click(opener);
    return opener;
  }

  it('moves focus to the first field when it opens', () => {
    openFromItsButton();
    expect(document.activeElement).toBe(screen.getByLabelText('Name'));
  });

  it('moves focus to the first button of a dialog without fields', () => {
    openFromItsButton(false);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Done' }));
  });

  it('keeps Tab and Shift+Tab inside the dialog at its ends', () => {
    openFromItsButton();
    const done = screen.getByRole('button', { name: 'Done' });
    done.focus();
    fireEvent.keyDown(done, { key: 'Tab' });
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Close' }));
    fireEvent.keyDown(document.activeElement!, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(done);
  });

  it('takes back focus that moves to the page behind', () => {
    openFromItsButton();
    screen.getByRole('button', { name: 'Behind', hidden: true }).focus();
    expect(screen.getByRole('dialog').contains(document.activeElement)).toBe(true);
  });

  it('gives focus back to the control that opened it when it closes', () => {
    const opener = openFromItsButton();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });
});

describe('ErrorLine', () => {
  it.each([
    ['the core\'s bare message', 'database error: disk I/O error', 'database error: disk I/O error'],
    ['an error\'s message', new Error('Invalid response from list_beds'), 'Invalid response from list_beds'],
  ])('shows %s', (_, error, text) => {
    render(<ErrorLine error={error} />);
    expect(screen.getByText(text).className).toBe('text-sm text-destructive');
    expect(screen.getByRole('alert').textContent).toBe(text);
  });

  it.each([null, undefined])('shows nothing for %s', (error) => {
    const { container } = render(<ErrorLine error={error} />);
    expect(container.innerHTML).toBe('');
  });

  it('keeps the destructive colour when an extra class sets a smaller text', () => {
    render(<ErrorLine className="text-xs" error="Save the entry before adding photos." />);
    expect(screen.getByText('Save the entry before adding photos.').className.split(' ').sort()).toEqual(['text-destructive', 'text-xs']);
  });
});

describe('FormDialog', () => {
  it.each([
    ['a new record that may be saved', { isPending: false }, true, false, ['Cancel', 'Save'], false],
    ['a record whose name is blank', { isPending: false }, false, false, ['Cancel', 'Save'], true],
    ['a stored record while it is being saved', { isPending: true }, true, true, ['Delete', 'Cancel', 'Saving…'], true],
  ])('for %s shows %j', (_, write, canSave, deletable, buttons, saveDisabled) => {
    const save = { ...write, mutate: vi.fn(), error: null, reset: vi.fn() };
    render(
      <FormDialog
        open
        onClose={() => {}}
        title="Bed"
        save={save}
        canSave={canSave}
        deletion={deletable ? { write: { mutate: vi.fn(), isPending: false }, id: 4, confirm: 'Delete bed "North"?' } : undefined}
      >
        <p>Fields</p>
      </FormDialog>,
    );
    const footer = screen.getAllByRole('button').filter((b) => b.getAttribute('aria-label') !== 'Close');
    expect(footer.map((b) => b.textContent)).toEqual(buttons);
    const saveButton = footer[footer.length - 1] as HTMLButtonElement;
    expect(saveButton.disabled).toBe(saveDisabled);
    fireEvent.click(saveButton);
    expect(save.mutate).toHaveBeenCalledTimes(saveDisabled ? 0 : 1);
  });

  it.each([
    ['deletes the record once the question is agreed to', true, [[4]]],
    ['sends nothing when the question is declined', false, []],
  ])('%s', (_, agreed, deletes) => {
    const asked = vi.spyOn(window, 'confirm').mockReturnValue(agreed);
    const write = { mutate: vi.fn(), isPending: false };
    const save = { isPending: false, mutate: vi.fn(), error: null, reset: vi.fn() };
    render(<FormDialog open onClose={() => {}} title="Bed" save={save} canSave deletion={{ write, id: 4, confirm: 'Delete bed "North"?' }} />);
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect({ asked: asked.mock.calls, deletes: write.mutate.mock.calls }).toEqual({ asked: [['Delete bed "North"?']], deletes });
    asked.mockRestore();
  });

  it('holds Delete while the delete is under way', () => {
    const save = { isPending: false, mutate: vi.fn(), error: null, reset: vi.fn() };
    const write = { mutate: vi.fn(), isPending: true };
    render(<FormDialog open onClose={() => {}} title="Bed" save={save} canSave deletion={{ write, id: 4, confirm: 'Delete bed "North"?' }} />);
    expect((screen.getByRole('button', { name: 'Delete' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('closes through Cancel without saving', () => {
    const onClose = vi.fn();
    const save = { isPending: false, mutate: vi.fn(), error: null, reset: vi.fn() };
    render(<FormDialog open onClose={onClose} title="Bed" save={save} canSave />);
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect({ closed: onClose.mock.calls.length, saved: save.mutate.mock.calls.length }).toEqual({ closed: 1, saved: 0 });
  });

  it('shows a failed save above the fields as an alert that describes the dialog', () => {
    const save = { isPending: false, mutate: vi.fn(), error: 'database error: UNIQUE constraint failed: crops.name, crops.variety', reset: vi.fn() };
    const { rerender } = render(
      <FormDialog open={false} onClose={() => {}} title="Crop" save={save} canSave>
        <p>Fields</p>
      </FormDialog>,
    );
    rerender(
      <FormDialog open onClose={() => {}} title="Crop" save={save} canSave>
        <p>Fields</p>
      </FormDialog>,
    );
    // An opening starts without the failure of an earlier attempt.
    expect(save.reset).toHaveBeenCalledTimes(1);
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toBe(save.error);
    expect(alert.compareDocumentPosition(screen.getByText('Fields')) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(screen.getByRole('dialog').getAttribute('aria-describedby')).toBe(alert.id);
  });

  it('keeps a failed save on reopening when the dialog keeps its failure', () => {
    const save = { isPending: false, mutate: vi.fn(), error: 'quantity_remaining must be a non-negative number', reset: vi.fn() };
    const dialog = (open: boolean) => <FormDialog open={open} onClose={() => {}} title="Packet" save={save} canSave keepsFailure />;
    const { rerender } = render(dialog(true));
    rerender(dialog(false));
    rerender(dialog(true));
    expect(save.reset).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog').getAttribute('aria-describedby')).toBe(screen.getByRole('alert').id);
    expect(screen.getByRole('alert').textContent).toBe(save.error);
  });

  it('keeps the answer of a save still under way when it opens again', () => {
    const save = { isPending: true, mutate: vi.fn(), error: null, reset: vi.fn() };
    render(<FormDialog open onClose={() => {}} title="Crop" save={save} canSave />);
    expect(save.reset).not.toHaveBeenCalled();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByRole('dialog').getAttribute('aria-describedby')).toBeNull();
  });
});
