import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { CheckCircle2, Sprout } from 'lucide-react';
import { useEffect, useState } from 'react';

import { invokeCommand } from '../../lib/invoke';
import { farmProfileQuery } from '../../lib/queries/farmProfile';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input, Textarea } from '../../widgets/fields';

const emptyFields = { farm_name: '', description: '', location: '', owner_name: '' };
type ProfileFields = typeof emptyFields;

export function FarmProfileCard() {
  const client = useQueryClient();
  const { data: profile } = useQuery(farmProfileQuery);
  const [fields, setFields] = useState<ProfileFields>(emptyFields);
  const [dirty, setDirty] = useState(false);
  const [savedAt, setSavedAt] = useState<number | null>(null);

  // The stored profile replaces what is typed whenever it arrives, a save's reply included.
  useEffect(() => {
    if (!profile) return;
    setFields({ ...profile });
    setDirty(false);
  }, [profile]);

  // A failed save shows nothing and keeps the fields as typed.
  const save = useMutation({
    mutationFn: () => invokeCommand('update_farm_profile', { payload: fields }),
    onSuccess: (stored) => {
      client.setQueryData(farmProfileQuery.queryKey, stored);
      setSavedAt(Date.now());
      setDirty(false);
    },
  });

  const field = (name: keyof ProfileFields) => ({
    value: fields[name],
    onChange: (event: { target: { value: string } }) => {
      setFields((current) => ({ ...current, [name]: event.target.value }));
      setDirty(true);
    },
  });

  return (
    <Card>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <Sprout className="size-5 text-primary" />
          Farm profile
        </CardTitle>
        <CardDescription>
          {'These labels appear throughout the app — sidebar, top bar, Dashboard welcome, and window title. Nothing leaves this machine.'}
        </CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        <FieldLabel label="Farm name">
          <Input placeholder="Brackmere Farm, Willow Hollow Homestead…" {...field('farm_name')} />
        </FieldLabel>
        <FieldLabel label="Description / tagline">
          <Textarea
            className="min-h-[60px]"
            placeholder="Twelve acres outside Ashby, Vermont: garlic, winter squash and sweet corn."
            {...field('description')}
          />
        </FieldLabel>
        <div className="grid gap-3 sm:grid-cols-2">
          <FieldLabel label="Owner name">
            <Input placeholder="Your name" {...field('owner_name')} />
          </FieldLabel>
          <FieldLabel label="Location">
            <Input placeholder="Town, state · USDA zone 8b" {...field('location')} />
          </FieldLabel>
        </div>
        <div className="flex items-center gap-3">
          <Button size="sm" disabled={save.isPending || !dirty} onClick={() => save.mutate()}>
            {save.isPending ? 'Saving…' : 'Save profile'}
          </Button>
          <span role="status" className="flex items-center gap-1 text-xs text-muted-foreground">
            {savedAt !== null && !dirty && (
              <>
                <CheckCircle2 className="size-3.5 text-primary" />
                Saved
              </>
            )}
          </span>
        </div>
      </CardContent>
    </Card>
  );
}
