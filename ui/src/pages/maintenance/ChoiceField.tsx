import { FieldLabel } from '../../widgets/FieldLabel';
import { Select } from '../../widgets/fields';
import type { Choice } from './vocabulary';

/** A captioned drop-down of choices: each choice's label shown, its value stored. */
export function ChoiceField({
  label,
  value,
  choices,
  onChange,
}: {
  label: string;
  value: string;
  choices: readonly Choice[];
  onChange: (value: string) => void;
}) {
  return (
    <FieldLabel label={label}>
      <Select value={value} onChange={(e) => onChange(e.target.value)}>
        {choices.map((c) => (
          <option key={c.value} value={c.value}>
            {c.label}
          </option>
        ))}
      </Select>
    </FieldLabel>
  );
}
