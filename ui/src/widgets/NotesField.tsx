import { FieldLabel } from './FieldLabel';
import { Textarea } from './fields';

/** A dialog's captioned notes box; `className` sets its height where the dialog wants another. */
export function NotesField({
  value,
  onChange,
  className = 'min-h-[72px]',
  placeholder,
}: {
  value: string;
  onChange: (notes: string) => void;
  className?: string;
  placeholder?: string;
}) {
  return (
    <FieldLabel label="Notes">
      <Textarea className={className} placeholder={placeholder} value={value} onChange={(e) => onChange(e.target.value)} />
    </FieldLabel>
  );
}
