import { useQuery } from '@tanstack/react-query';
import { Database, HardDrive, type LucideIcon } from 'lucide-react';

import { formatByteSize } from '../../lib/byteSize';
import { appInfoQuery } from '../../lib/queries/settings';
import { Badge } from '../../widgets/Badge';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { PathText } from '../../widgets/PathText';

function StoragePathRow({ icon: Icon, label, value }: { icon: LucideIcon; label: string; value: string }) {
  return (
    <div className="flex items-start gap-2">
      <Icon className="mt-0.5 size-4 shrink-0 text-muted-foreground" />
      <div className="flex min-w-0 flex-col">
        <div className="text-xs text-muted-foreground">{label}</div>
        <PathText path={value || '—'} />
      </div>
    </div>
  );
}

export function StorageLocationsCard() {
  const { data: info } = useQuery(appInfoQuery);
  return (
    <Card>
      <CardHeader>
        <CardTitle>Storage locations</CardTitle>
        <CardDescription>Read-only paths used by the app.</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        <StoragePathRow icon={Database} label="Database" value={info?.db_path ?? '?'} />
        <StoragePathRow icon={HardDrive} label="Attachments" value={info?.attachments_dir ?? '?'} />
        <div data-testid="storage-facts" className="flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
          <Badge variant="muted">Schema V{info?.schema_version ?? '?'}</Badge>
          <div>App version {info?.app_version ?? '?'}</div>
          <div>DB size {info ? formatByteSize(info.db_size_bytes) : '?'}</div>
        </div>
      </CardContent>
    </Card>
  );
}
