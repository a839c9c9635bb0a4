import { useQuery } from '@tanstack/react-query';
import { Plus, Trash2 } from 'lucide-react';

import { freezerQuery, mealIngredientsQuery, pantryQuery } from '../../lib/queries/household';
import type { Meal, MealIngredientAdd } from '../../lib/shapes';
import { numberOf, useDialogFields } from '../../lib/useDialogFields';
import { usePageWrite } from '../../lib/usePageWrite';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Select, Textarea } from '../../widgets/fields';
import { FormDialog } from '../../widgets/FormDialog';
import { capitalised } from './MealPlanRow';

/** The ingredient add row, which the page keeps from one meal's dialog to the next. */
export interface AddRow {
  from: 'pantry' | 'freezer';
  /** The picked item's id, or empty while none is picked. */
  itemId: string;
  quantity: string;
}

export const freshAddRow: AddRow = { from: 'pantry', itemId: '', quantity: '1' };

interface Props {
  open: boolean;
  onClose: () => void;
  date: string;
  mealType: string;
  /** The cell's meal from the week's list, or null for an empty cell. */
  meal: Meal | null;
  addRow: AddRow;
  onAddRowChange: (row: AddRow) => void;
}

// A failed save or add keeps the dialog's values and shows the core's message; a failed removal
// or delete shows nothing.
export function MealDialog({ open, onClose, date, mealType, meal, addRow, onAddRowChange }: Props) {
  // The meal's identity changes when it reloads with other data (a save, an ingredient added or removed).
  const [fields, update] = useDialogFields([open, meal], () => ({
    description: meal?.description ?? '',
    notes: meal?.notes ?? '',
  }));
  const pantry = useQuery({ ...pantryQuery, enabled: open }).data ?? [];
  const freezer = useQuery({ ...freezerQuery, enabled: open }).data ?? [];
  const ingredients = useQuery({ ...mealIngredientsQuery(meal?.id ?? 0), enabled: open && meal !== null }).data ?? [];

  const save = usePageWrite(
    'upsert_meal',
    () => ({
      payload: { id: meal?.id ?? null, date, meal_type: mealType, description: fields.description, notes: fields.notes },
    }),
    { keysFor: (saved) => ({ mealId: saved.id }) },
  );
  const add = usePageWrite('add_meal_ingredient', (payload: MealIngredientAdd) => ({ payload }), {
    keysFor: (_added, payload) => ({ mealId: payload.meal_id }),
    onStored: () => onAddRowChange({ ...addRow, quantity: '1' }),
  });
  const removeIngredient = usePageWrite('delete_meal_ingredient', (id: number) => ({ id }), {
    keysFor: () => ({ mealId: meal?.id ?? 0 }),
  });
  const remove = usePageWrite('delete_meal', (id: number) => ({ id }), { onStored: onClose });

  const cooked = meal?.consumed ?? false;
  const canAdd = addRow.itemId !== '' && numberOf(addRow.quantity) > 0 && !add.isPending;
  // The dialog's failure line tells of the later of its two writes that store what was typed.
  const lastWrite = add.submittedAt > save.submittedAt ? add : save;

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={`${capitalised(mealType)} · ${date}`}
      description={
        meal && cooked
          ? 'This meal has been cooked; quantities were deducted from inventory.'
          : "Add ingredients and they'll be deducted from pantry/freezer when you mark the meal cooked."
      }
      widthClass="max-w-xl"
      save={{
        ...save,
        error: lastWrite.error,
        reset: () => {
          save.reset();
          add.reset();
        },
      }}
      canSave
      cancelLabel="Close"
      deletion={meal ? { write: remove, id: meal.id, confirm: 'Remove this meal from the plan?' } : undefined}
    >
      <div className="flex flex-col gap-3">
        <FieldLabel label="Description">
          <Input
            placeholder="e.g. Spaghetti bolognese"
            value={fields.description}
            onChange={(e) => update({ description: e.target.value })}
          />
        </FieldLabel>
        <FieldLabel label="Recipe notes">
          <Textarea
            className="min-h-[72px]"
            placeholder="Shopping reminders, prep notes…"
            value={fields.notes}
            onChange={(e) => update({ notes: e.target.value })}
          />
        </FieldLabel>
        <hr />
        <div className="flex items-center gap-2">
          <h3 className="text-sm font-semibold">Ingredients</h3>
          {cooked ? <Badge variant="outline">Already cooked</Badge> : null}
        </div>
        {meal ? (
          <>
            {ingredients.length === 0 ? (
              <p className="text-sm text-muted-foreground">None yet.</p>
            ) : (
              <ul className="flex flex-col gap-1.5" data-testid="meal-ingredients">
                {ingredients.map((ingredient) => (
                  <li key={ingredient.id} className="flex items-center gap-2 rounded-md border px-3 py-1.5 text-sm">
                    <span className="font-semibold">{ingredient.source_label}</span>
                    <span className="font-mono text-xs text-muted-foreground">
                      {ingredient.quantity} {ingredient.unit}
                    </span>
                    <Badge variant="muted">{ingredient.source_type}</Badge>
                    <Button
                      variant="ghost"
                      size="icon"
                      className="ml-auto"
                      aria-label={`Remove ingredient ${ingredient.source_label}`}
                      disabled={cooked}
                      onClick={() => removeIngredient.mutate(ingredient.id)}
                    >
                      <Trash2 className="size-4" />
                    </Button>
                  </li>
                ))}
              </ul>
            )}
            {!cooked ? (
              <div className="grid grid-cols-[100px_1fr_80px_auto] items-end gap-2">
                <FieldLabel label="From">
                  <Select
                    value={addRow.from}
                    onChange={(e) => onAddRowChange({ ...addRow, from: e.target.value as AddRow['from'], itemId: '' })}
                  >
                    <option value="pantry">Pantry</option>
                    <option value="freezer">Freezer</option>
                  </Select>
                </FieldLabel>
                <FieldLabel label="Item">
                  <Select value={addRow.itemId} onChange={(e) => onAddRowChange({ ...addRow, itemId: e.target.value })}>
                    <option value="">— pick —</option>
                    {addRow.from === 'pantry'
                      ? pantry.map((item) => (
                          <option key={item.id} value={item.id}>
                            {item.name} — {item.quantity} {item.unit}
                          </option>
                        ))
                      : freezer.map((item) => (
                          <option key={item.id} value={item.id}>
                            {item.cut} — {item.weight_lbs.toFixed(1)} lbs
                          </option>
                        ))}
                  </Select>
                </FieldLabel>
                <FieldLabel label="Qty">
                  <Input
                    type="number"
                    step={0.25}
                    min={0}
                    value={addRow.quantity}
                    onChange={(e) => onAddRowChange({ ...addRow, quantity: e.target.value })}
                  />
                </FieldLabel>
                <Button
                  variant="outline"
                  size="sm"
                  disabled={!canAdd}
                  onClick={() =>
                    add.mutate({
                      meal_id: meal.id,
                      source_type: addRow.from,
                      source_id: Number(addRow.itemId),
                      quantity: numberOf(addRow.quantity),
                      notes: '',
                    })
                  }
                >
                  <Plus className="size-4" />
                  Add
                </Button>
              </div>
            ) : null}
          </>
        ) : (
          <p className="rounded-md border border-dashed p-3 text-sm text-muted-foreground">
            Save the meal first, then add ingredients.
          </p>
        )}
      </div>
    </FormDialog>
  );
}
