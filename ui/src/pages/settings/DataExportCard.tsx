import { useMutation, useQuery } from '@tanstack/react-query';
import { Download } from 'lucide-react';
import { useState } from 'react';

import { errorMessage } from '../../lib/errors';
import { invokeCommand } from '../../lib/invoke';
import { exportableDatasetsQuery } from '../../lib/queries/settings';
import { openDialog } from '../../lib/shellServices';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { PathText } from '../../widgets/PathText';
import { type ActionStatus, StatusBox } from './StatusBox';

type ExportStatus = ActionStatus<{ path: string; rows: number }>;

export function DataExportCard() {
  const { data: datasets } = useQuery(exportableDatasetsQuery);
  const [status, setStatus] = useState<ExportStatus>(null);

  const exportOne = useMutation({
    mutationFn: async (dataset: string) => {
      const folder = await openDialog({ directory: true, multiple: false });
      if (folder === null) throw 'Export cancelled — no folder chosen';
      return invokeCommand('export_dataset_csv', { dataset, targetDir: folder });
    },
    onSuccess: (result) => setStatus({ ok: true, done: { path: result.path, rows: result.rows } }),
    onError: (error) => setStatus({ ok: false, message: errorMessage(error) }),
  });

  return (
    <Card>
      <CardHeader>
        <CardTitle>Data export</CardTitle>
        <CardDescription>Export any table to CSV. Pick the destination folder for each export.</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        <div className="flex flex-wrap gap-2">
          {datasets?.map((dataset) => (
            <Button
              key={dataset}
              size="sm"
              variant="outline"
              disabled={exportOne.isPending}
              onClick={() => exportOne.mutate(dataset)}
            >
              <Download className="size-4" />
              {dataset}
            </Button>
          ))}
        </div>
        {status && (
          <StatusBox failed={!status.ok}>
            {status.ok ? (
              <>
                <div>{status.done.rows} rows exported →</div>
                <PathText path={status.done.path} />
              </>
            ) : (
              status.message
            )}
          </StatusBox>
        )}
      </CardContent>
    </Card>
  );
}
