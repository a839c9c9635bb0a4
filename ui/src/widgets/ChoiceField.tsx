import { FieldLabel } from './FieldLabel';
import { Select } from './fields';

/** A stored value and the label shown for it. */
export interface Choice {
  value: string;
  label: string;
}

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
